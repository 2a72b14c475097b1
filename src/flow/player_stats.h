#pragma once
// PlayerStats: the player's record for the whole run, with no scene presence. The money balance
// persists across runs ("Money" in the settings store); health belongs to the vehicle of the
// level being played; the gun's numbers are fixed.
//
// The class initialises itself on the first use of any operation: it loads and shows the
// stored balance, sets health to 100 and listens to level loads. Every change of Money is
// shown by the level's UI and stored at once. Without a UI (between levels, or before the
// first one exists) the display raises a missing UIManager (game/level_managers.h), but the
// balance is stored all the same, an initialisation still completes, and the next UI shows
// the balance when it starts. Each level load zeroes the level's earnings and restores health
// to MaxHealth, so that a retried level never starts destroyed.
#include "game/level_load_type.h"

namespace sky {

class PlayerStats {
public:
    PlayerStats() = delete;

    static inline int LevelCollectedMoney = 0;
    static inline int MaxHealth = 100;
    // Seconds between two shots of the player's gun.
    static inline float FireTime = 0.2f;
    // Damage of each bullet of the player's gun.
    static inline float Damage = 20.0f;

    static int Money();
    // Shows the balance (with its pulse) and stores it; stored also when there is no UI.
    static void SetMoney(int value);
    static float Health();
    // Plays a light haptic; the value is cut to MaxHealth, with no lower bound.
    static void SetHealth(float value);

    static void IncreaseMoney(int value);
    static void SaveMoney();
    static void OnLevelLoad(LevelLoadType type);

    static bool isInitialised() { return initialised_; }
    // Back to the uninitialised state of a fresh process (the listener is removed too).
    static void Reset();

private:
    static void EnsureInitialised();

    static inline bool initialised_ = false;
    static inline int _money = 0;
    static inline float _health = 100.0f;
};

}  // namespace sky
