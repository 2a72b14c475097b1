#pragma once
// RandomParticle: one named group of effects on a RandomParticlePlayer, authored in the level.
#include <string>
#include <vector>

#include "platform/fx/particle_system.h"
#include "platform/scene/ref.h"

namespace sky {

struct RandomParticle {
    // The group's name, matched exactly (case-sensitive).
    std::string particleKey;
    // One of them is started at random each time the group is asked for.
    std::vector<Ref<ParticleSystem>> particleSystems;
};

}  // namespace sky
