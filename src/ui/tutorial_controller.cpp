#include "ui/tutorial_controller.h"

#include "flow/game_manager.h"
#include "flow/game_reference_holder.h"
#include "game/level_managers.h"
#include "platform/core/errors.h"
#include "player/player_controller.h"
#include "ui/tutorial_manager.h"

namespace sky {

void TutorialController::Start() {
    GameManager::OnGameStarted.Add(Callback<>::Of<&TutorialController::OnGameStarted>(this));
    player_ = LevelManagers::References().playerController.Get();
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
    StartRoutine(ShowRescuePagesLater());
}

GameReferenceHolder* TutorialController::LiveLevel() {
    // The controller outlives levels: while a load waits there is no holder.
    GameReferenceHolder* holder = LevelManagers::FindReferences();
    if (holder == nullptr || holder->isDestroyPending()) {
        return nullptr;
    }
    // A level replaced this frame is still there until the frame ends.
    for (const Transform* at = &holder->transform(); at != nullptr; at = at->parent()) {
        if (at->gameObject().isDestroyPending()) {
            return nullptr;
        }
    }
    return holder;
}

Routine TutorialController::ShowRescuePagesLater() {
    co_await startDelay_;
    // The pages open over whatever level is there when the second is up: after an early Retry
    // or Next, the new copy. While a load waits between the old copy and the new one there is
    // none, and the pages wait for it.
    if (LiveLevel() == nullptr) {
        co_await WaitUntil([] { return LiveLevel() != nullptr; });
    }
    if (hostageSaveInfo.size() <= AimMarkerPage) {
        throw IndexOutOfRangeError("hostageSaveInfo holds " +
                                   std::to_string(hostageSaveInfo.size()) +
                                   " pages; the rescue pages need at least two");
    }
    // The marker of that level's vehicle; none when the vehicle is gone (the window then takes
    // its authored place).
    const PlayerController* player = LiveLevel()->playerController.Get();
    hostageSaveInfo[AimMarkerPage].targetObject =
        player != nullptr ? player->moveTarget.Get() : nullptr;
    LevelManagers::Tutorial().ShowTutorialInfo(std::span<const TutorialInfo>(hostageSaveInfo));
}

void TutorialController::OnPlayerDetected(GameObject* targetEnemy) {
    if (PlayerController* player = player_.Get()) {
        player->OnPLayerDetected.Remove(
            Callback<GameObject*>::Of<&TutorialController::OnPlayerDetected>(this));
    }
    enemySightInfo.targetObject = targetEnemy != nullptr ? &targetEnemy->transform() : nullptr;
    LevelManagers::Tutorial().ShowTutorialInfo(enemySightInfo);
}

void TutorialController::OnHostageSaved() {
    if (PlayerController* player = player_.Get()) {
        player->OnHostageSaved.Remove(Callback<>::Of<&TutorialController::OnHostageSaved>(this));
    }
    LevelManagers::Tutorial().ShowTutorialInfo(hostageUIInfo);
}

}  // namespace sky
