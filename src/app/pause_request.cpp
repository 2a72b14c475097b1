#include "app/pause_request.h"

#include <string>

#include "flow/game_manager.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/data/type_registry.h"

namespace sky::app {
namespace {

constexpr const char* kType = "UIManager";
constexpr const char* kOperation = "ChangeGamePauseState";
constexpr const char* kQualifiedOperation = "UIManager.ChangeGamePauseState";

}  // namespace

bool CanRequestPause() {
    const TypeInfo* type = TypeRegistry::Get().Find(kType);
    return type != nullptr && type->FindOp(kOperation) != nullptr;
}

void RequestPause(World& world) {
    const GameState state = GameManager::gameState;
    if (!CanRequestPause() || (state != GameState::InGame && state != GameState::Paused)) {
        return;
    }
    try {
        InvokeByName(world, kQualifiedOperation, {});
    } catch (const EngineError& error) {
        Log::Warning(std::string("pause: ") + error.what());
    }
}

}  // namespace sky::app
