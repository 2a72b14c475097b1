#pragma once
// LevelManagers: the one way the game reaches its scene-wide managers. The level's GameManager,
// UIManager and GameReferenceHolder (each new level's own takes over its class-level Instance),
// the game scene's LevelLoader and the tutorial's TutorialManager (found by its Singleton
// lookup).
//
// One policy: a manager that is missing (never there, or destroyed with its level) raises
// MissingReferenceError naming it ("missing reference: UIManager"). Like every missing
// reference, the frame loop's guard reports it for the hook that read it, which abandons the
// rest of that hook, and the next frame runs normally. The level check refuses a level without
// its GameManager, UIManager and GameReferenceHolder, so in a running game these reads fail
// only between two levels, while a load waits for the new copy.
//
// The Find forms answer null instead. They are for the few readers that outlive a level and so
// meet that wait as an ordinary moment: pooled objects, the tutorial script's delayed pages,
// the window's pause keys. Everything of the level itself uses the required forms.
//
// Declared here, below the game folders that all read them; defined beside the managers
// (flow/level_managers.cpp).
#include "platform/core/errors.h"

namespace sky {

class GameManager;
class GameReferenceHolder;
class LevelLoader;
class TutorialManager;
class UIManager;

// The policy: the manager, or MissingReferenceError naming it.
template <class T>
T& RequireManager(T* manager, const char* name) {
    if (manager == nullptr) {
        throw MissingReferenceError(name);
    }
    return *manager;
}

class LevelManagers {
public:
    LevelManagers() = delete;

    static GameManager& Game();
    static UIManager& UI();
    // The level's vehicle and gameplay camera.
    static GameReferenceHolder& References();
    static LevelLoader& Loader();
    static TutorialManager& Tutorial();

    static UIManager* FindUI();
    static GameReferenceHolder* FindReferences();
};

}  // namespace sky
