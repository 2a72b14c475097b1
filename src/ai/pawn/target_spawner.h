#pragma once
// TargetSpawner: every delay seconds of game time drops a copy of targetPrefab on the nearest
// walkable point (first navigation area) to a random point within 20 units of the world
// origin. When no such point is found it tries again on the next frame; after a spawn the
// time beyond the delay is dropped.
#include "platform/data/template_ref.h"
#include "platform/scene/component.h"

namespace sky {

class TargetSpawner : public Behaviour {
public:
    static constexpr float kSpawnRadius = 20.0f;

    // Authored.
    TemplateRef targetPrefab;
    float delay = 4.0f;

    // Run time: game time since the last spawn.
    float currentDelay = 0.0f;

    // MissingReferenceError without a prefab, when a spawn is due.
    void Update() override;
};

}  // namespace sky
