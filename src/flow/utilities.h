#pragma once
// Read-only shortcuts to the scene-wide components of the level being played. The three
// managers are read through LevelManagers (game/level_managers.h): a missing one raises a
// missing reference naming it. The final scene controller is optional in a level: it answers
// null when there is none (or it was destroyed). The leading underscores are the names the
// rest of the game uses.
namespace sky {

class FinalSceneController;
class GameManager;
class GameReferenceHolder;
class UIManager;

class Utilities {
public:
    Utilities() = delete;

    static GameReferenceHolder& _GameReferenceHolder();
    static UIManager& _UIManager();
    static GameManager& _GameManager();
    static FinalSceneController* _FinalSceneController();
};

}  // namespace sky
