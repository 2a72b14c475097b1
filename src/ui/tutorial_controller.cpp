#include "ui/tutorial_controller.h"

#include "flow/game_manager.h"
#include "flow/game_reference_holder.h"
#include "platform/core/errors.h"
#include "player/player_controller.h"
#include "ui/tutorial_manager.h"

namespace sky {
namespace {

TutorialManager& Manager() {
    TutorialManager* manager = TutorialManager::Instance();
    if (manager == nullptr) {
        throw MissingReferenceError("the tutorial script has no TutorialManager to show pages");
    }
    return *manager;
}

}  // namespace

void TutorialController::Start() {
    GameManager::OnGameStarted.Add(Callback<>::Of<&TutorialController::OnGameStarted>(this));
    player_ = GameReferenceHolder::Instance->playerController.Get();
    PlayerController& player = *player_;
    player.OnHostageSaved.Add(Callback<>::Of<&TutorialController::OnHostageSaved>(this));
    player.OnPLayerDetected.Add(
        Callback<GameObject*>::Of<&TutorialController::OnPlayerDetected>(this));
}

void TutorialController::OnDestroy() {
    GameManager::OnGameStarted.Remove(Callback<>::Of<&TutorialController::OnGameStarted>(this));
    if (PlayerController* player = player_.Get()) {
        player->OnHostageSaved.Remove(Callback<>::Of<&TutorialController::OnHostageSaved>(this));
        player->OnPLayerDetected.Remove(
            Callback<GameObject*>::Of<&TutorialController::OnPlayerDetected>(this));
    }
}

void TutorialController::OnGameStarted() {
    GameManager::OnGameStarted.Remove(Callback<>::Of<&TutorialController::OnGameStarted>(this));
    playLevel_ = GameReferenceHolder::Instance.Get();
    StartRoutine(ShowRescuePagesLater());
}

Routine TutorialController::ShowRescuePagesLater() {
    co_await startDelay_;
    // A level replaced meanwhile took its vehicle and marker with it; its successor's play has
    // not begun (or began without this script).
    if (playLevel_.IsEmpty() || playLevel_.Get() != GameReferenceHolder::Instance.Get()) {
        co_return;
    }
    if (hostageSaveInfo.size() <= AimMarkerPage) {
        throw IndexOutOfRangeError("hostageSaveInfo holds " +
                                   std::to_string(hostageSaveInfo.size()) +
                                   " pages; the rescue pages need at least two");
    }
    hostageSaveInfo[AimMarkerPage].targetObject = playLevel_->playerController->moveTarget.Get();
    Manager().ShowTutorialInfo(std::span<const TutorialInfo>(hostageSaveInfo));
}

void TutorialController::OnPlayerDetected(GameObject* targetEnemy) {
    if (PlayerController* player = player_.Get()) {
        player->OnPLayerDetected.Remove(
            Callback<GameObject*>::Of<&TutorialController::OnPlayerDetected>(this));
    }
    enemySightInfo.targetObject = targetEnemy != nullptr ? &targetEnemy->transform() : nullptr;
    Manager().ShowTutorialInfo(enemySightInfo);
}

void TutorialController::OnHostageSaved() {
    if (PlayerController* player = player_.Get()) {
        player->OnHostageSaved.Remove(Callback<>::Of<&TutorialController::OnHostageSaved>(this));
    }
    Manager().ShowTutorialInfo(hostageUIInfo);
}

}  // namespace sky
