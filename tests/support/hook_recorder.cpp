/*
 * Holds the one journal that all HookRecorder components append to, and registers that component
 * type.
 */
#include "support/hook_recorder.h"

#include "platform/data/type_registry.h"

namespace sky::test {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

namespace {}  // namespace

// When BeginFolder returns false, nothing is declared.
void RegisterHookRecorderTypes(TypeRegistry& registry) {
    if (!registry.BeginFolder("tests/support/hook_recorder")) {
        return;
    }
    registry.Declare<HookRecorder, Behaviour>("HookRecorder");
}

namespace {}

}  // namespace sky::test
