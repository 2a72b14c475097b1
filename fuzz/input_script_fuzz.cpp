// libFuzzer target over input scripts: any bytes must either read as a script or be refused
// with a DataError; nothing else may escape. Every event of a script that reads must come back
// the same from the line the recorder writes for it, since a recording is replayed as a script.
// The game's component types are linked in, so invokes are checked against the real registry.
// The script is then applied to an empty world up to its last frame: taps find nothing, invokes
// of components find none, and the game's static operations run without a level. The mutator
// splices in invoke lines built from the registry (registry_shapes.h): every operation with
// arguments of each parameter's kind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "app/register_all_types.h"
#include "flow/game_manager.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/data/type_registry.h"
#include "platform/input/pointer.h"
#include "platform/scene/world.h"
#include "registry_shapes.h"

namespace sky::fuzz {
namespace {

bool SameEvent(const app::InputEvent& a, const app::InputEvent& b) {
    return a.frame == b.frame && a.kind == b.kind && a.x == b.x && a.y == b.y &&
           a.operation == b.operation && a.arguments == b.arguments && a.target == b.target &&
           a.op == b.op;
}

void CheckRecordingReplays(const app::InputScript& script) {
    for (const app::InputEvent& event : script.events()) {
        const std::string line = event.ToJson().dump();
        const app::InputScript again = app::InputScript::Parse(line, "recorded.jsonl");
        if (again.events().size() != 1 || !SameEvent(again.events()[0], event)) {
            std::abort();
        }
    }
}

std::vector<std::string> lines;
std::vector<std::string> words;

void ApplyToEmptyWorld(app::InputScript& script) {
    {
        World world;
        script.Apply(script.lastFrame(), world);
        world.Step(1.0f / 60.0f);
    }
    // Each input starts from a fresh process's state.
    GameManager::Reset();
    Time::Reset();
    Pointer::Reset();
}

}  // namespace
}  // namespace sky::fuzz

// Every type a script may name, registered once before the first input, and the lines and names
// the mutator splices in.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sky::TypeRegistry& registry = sky::TypeRegistry::Get();
    sky::app::RegisterAllTypes(registry);
    sky::fuzz::lines = sky::fuzz::InvokeLines(registry);
    sky::fuzz::words = sky::fuzz::NameTokens(registry);
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned seed) {
    return sky::fuzz::MutateWithLines(sky::fuzz::lines, sky::fuzz::words, data, size, maxSize,
                                      seed);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        sky::Log::SetSink([](sky::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        sky::app::InputScript script = sky::app::InputScript::Parse(text, "fuzz.jsonl");
        sky::fuzz::CheckRecordingReplays(script);
        sky::fuzz::ApplyToEmptyWorld(script);
    } catch (const sky::DataError&) {
    }
    return 0;
}
