/*
 * Reads the managers' class-level instances afresh on each call. UI and References are built on
 * their Find forms, so the throwing and the null-answering lookups cannot disagree about which
 * object is current. Do not keep a returned reference across a level load, because the manager
 * behind it goes with its level.
 */
#include "game/level_managers.h"

#include "flow/game_manager.h"
#include "flow/game_reference_holder.h"
#include "flow/level_loader.h"
#include "ui/tutorial_manager.h"
#include "ui/ui_manager.h"

namespace sky {

GameManager& LevelManagers::Game() {
    return RequireManager(GameManager::Instance.Get(), "GameManager");
}

UIManager& LevelManagers::UI() {
    return RequireManager(FindUI(), "UIManager");
}

GameReferenceHolder& LevelManagers::References() {
    return RequireManager(FindReferences(), "GameReferenceHolder");
}

LevelLoader& LevelManagers::Loader() {
    return RequireManager(LevelLoader::Instance.Get(), "LevelLoader");
}

TutorialManager& LevelManagers::Tutorial() {
    return RequireManager(TutorialManager::Instance(), "TutorialManager");
}

UIManager* LevelManagers::FindUI() {
    return UIManager::Instance.Get();
}

GameReferenceHolder* LevelManagers::FindReferences() {
    return GameReferenceHolder::Instance.Get();
}

}  // namespace sky
