#pragma once
// RandomParticlePlayer: plays one effect, picked uniformly, out of a named group of its own
// (a hostage's "Sad" puffs). Only the first group of a name is ever used. A missing group, a
// group without effects or an effect that is gone plays nothing: what a level leaves out is
// level design, not an error.
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "services/random_particle.h"

namespace sky {

class RandomParticlePlayer final : public Behaviour {
public:
    // Authored.
    std::vector<RandomParticle> randomParticles;

    void PlayRandomWithIndex(std::string key);
};

}  // namespace sky
