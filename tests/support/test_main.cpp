// The test main: registers every reflected type (the game's, then the tests' own) before the
// first test runs, as the executable does at start-up.
#include <gtest/gtest.h>

#include "app/register_all_types.h"
#include "platform/data/type_registry.h"
#include "support/test_types.h"

namespace sky::test {
std::size_t& ShippedTypeCount() {
    static std::size_t count = 0;
    return count;
}
}  // namespace sky::test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    sky::TypeRegistry& registry = sky::TypeRegistry::Get();
    sky::app::RegisterAllTypes(registry);
    sky::test::ShippedTypeCount() = registry.types().size();
    sky::test::RegisterTreeTestNodesTypes(registry);
    sky::test::RegisterBlackboardTestTypes(registry);
    sky::RegisterGuardedCallTestTypes(registry);
    sky::RegisterEventTestTypes(registry);
    sky::RegisterWorldStepTestTypes(registry);
    sky::RegisterInstantiateTestTypes(registry);
    sky::RegisterRoutineSchedulerTestTypes(registry);
    sky::test::RegisterDataTestTypes(registry);
    sky::RegisterAnimatorTestTypes(registry);
    sky::test::RegisterEventTriggerTestTypes(registry);
    sky::app::RegisterInputScriptTestTypes(registry);
    sky::test::RegisterHookRecorderTypes(registry);
    return RUN_ALL_TESTS();
}
