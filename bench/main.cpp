#include <benchmark/benchmark.h>

#include "app/register_all_types.h"
#include "platform/data/type_registry.h"

namespace sky {
class TypeRegistry;
namespace bench {
void RegisterPhysicsBenchTypes(TypeRegistry& registry);
void RegisterDataBenchTypes(TypeRegistry& registry);
void RegisterLevelPlayBenchmarks();
}  // namespace bench
}  // namespace sky

void RegisterFrameBenchTypes(sky::TypeRegistry& registry);

// Every reflected type (the game's, then the benchmarks' own) is registered before the first
// benchmark runs, as the executable does at start-up.
int main(int argc, char** argv) {
    sky::TypeRegistry& registry = sky::TypeRegistry::Get();
    sky::app::RegisterAllTypes(registry);
    sky::bench::RegisterPhysicsBenchTypes(registry);
    RegisterFrameBenchTypes(registry);
    sky::bench::RegisterDataBenchTypes(registry);
    sky::bench::RegisterLevelPlayBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
