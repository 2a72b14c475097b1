/*
 * Searches the authored groups in order for the key and starts one randomly drawn effect of the
 * first match.
 */
#include "services/random_particle_player.h"

#include "platform/core/random.h"

namespace sky {
void RandomParticlePlayer::PlayRandomWithIndex(std::string key) {
    for (const RandomParticle& group : randomParticles) {
        if (group.particleKey != key) {
            continue;
        }
        const int count = static_cast<int>(group.particleSystems.size());
        // An empty group has no valid index to draw.
        if (count == 0) {
            return;
        }
        const auto pick = static_cast<std::size_t>(Random::Range(0, count));
        if (ParticleSystem* effect = group.particleSystems[pick].Get()) {
            effect->Play();
        }
        return;
    }
}

}  // namespace sky
