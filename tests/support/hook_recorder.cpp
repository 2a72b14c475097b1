#include "support/hook_recorder.h"

#include "platform/data/type_registry.h"

namespace sky::test {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

namespace {
const auto kDeclared = DeclareType<HookRecorder, Behaviour>("HookRecorder");
}

}  // namespace sky::test
