// libFuzzer target over input scripts: any bytes must either read as a script or be refused
// with a DataError; nothing else may escape. Every event of a script that reads must come back
// the same from the line the recorder writes for it, since a recording is replayed as a script.
// The game's component types are linked in, so invokes are checked against the real registry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/input_script.h"
#include "platform/core/errors.h"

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

}  // namespace
}  // namespace sky::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const sky::app::InputScript script = sky::app::InputScript::Parse(text, "fuzz.jsonl");
        sky::fuzz::CheckRecordingReplays(script);
    } catch (const sky::DataError&) {
    }
    return 0;
}
