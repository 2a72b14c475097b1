#pragma once
// CollisionParticleSpawner: when a solid collider tagged acceptedTag starts touching this
// object, an effect from the pool tagged particlePoolKey is placed at the first contact point
// and returned to its pool 2 s later. The pooled effect starts itself when it becomes active.
#include <string>

#include "platform/scene/component.h"

namespace sky {

class CollisionParticleSpawner final : public Behaviour {
public:
    static constexpr float returnDelay = 2.0f;

    // Authored.
    std::string acceptedTag;
    std::string particlePoolKey;

    void OnCollisionEnter(Collision& collision) override;
};

}  // namespace sky
