#pragma once
// HostagesManager: the level's hostage tally. Before the level's first frame it counts the
// active objects tagged "Hostage", shows as many HUD icons and keeps each one's
// RandomParticlePlayer (an empty entry for a hostage without one). Every 2 or 3 s of game time
// (the first on the first frame, whatever the game state) a random entry plays its "Sad"
// group; the list is never pruned, so a saved hostage can still be picked.
//
// The count is class-level: the vehicle's rescue reports a hostage with CollectHostage, at the
// moment it is taken. That marks the icon at the new count (the last icon first) and, at 0,
// ends the level as won; EndGame acts once, so later calls only lower the count and mark icons.
// Each hostage taken earns the level's hostageMoney, its coins flying from the vehicle that
// took it (GameManager.EarnMoney), before the last one wins the level.
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace sky {

class RandomParticlePlayer;

class HostagesManager : public Behaviour {
public:
    // The level's tally, which CollectHostage reads the reward from.
    static inline Ref<HostagesManager> Instance;
    static inline int HostageCount = 0;
    // The effect group played on waiting hostages.
    static constexpr const char* kSadParticleKey = "Sad";

    // One entry per hostage found at the start, in the order the search returned them.
    std::vector<Ref<RandomParticlePlayer>> randomHostageParticles;
    // Seconds until the next sad effect.
    float delay = 0.0f;
    // Authored: the coins each hostage taken earns.
    int hostageMoney = 0;

    void Awake() override { Instance = this; }
    void Start() override;
    void Update() override;

    static void CollectHostage();

private:
    void PlayRandomSadEffect();
};

}  // namespace sky
