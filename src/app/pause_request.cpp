#include "app/pause_request.h"

#include <string>

#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/data/type_registry.h"

namespace sky::app {
namespace {

constexpr const char* kType = "GameManager";
constexpr const char* kOperation = "GamePauseState";

}  // namespace

bool CanRequestPause() {
    const TypeInfo* type = TypeRegistry::Get().Find(kType);
    return type != nullptr && type->FindOp(kOperation) != nullptr;
}

void RequestPause(World& world) {
    if (!CanRequestPause()) {
        return;
    }
    try {
        InvokeByName(world, std::string(kType) + "." + kOperation,
                     {OpArg{true}, OpArg{false}, OpArg{1.0f}});
    } catch (const EngineError& error) {
        Log::Warning(std::string("pause: ") + error.what());
    }
}

}  // namespace sky::app
