#pragma once
// Read-only shortcuts to the scene-wide components of the level being played; each answers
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

    static GameReferenceHolder* _GameReferenceHolder();
    static UIManager* _UIManager();
    static GameManager* _GameManager();
    static FinalSceneController* _FinalSceneController();
};

}  // namespace sky
