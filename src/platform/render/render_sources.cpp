/*
 * Installs two callbacks in a renderer that fetch the UI list and the particle quads from a world
 * each time they are called.
 */
#include "platform/render/render_sources.h"

#include "platform/fx/particle_simulation.h"
#include "platform/fx/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_system.h"

namespace sky {

void RenderSources::Connect(Renderer& renderer, World& world) {
    renderer.SetUiSource(
        [&world]() -> const UiDrawList* { return &world.System<UiSystem>().drawList(); });
    // The callback keeps this and refills one shared list, so what it returned before changes on
    // the next call.
    renderer.SetParticleSource([this, &world]() -> const ParticleDrawList* {
        particles_.Clear();
        for (const ParticleSystem* system : world.System<ParticleSimulation>().systems()) {
            for (const Particle& particle : system->particles()) {
                particles_.Add(
                    ParticleQuad{particle.position, particle.size, 0.0f, particle.color});
            }
        }
        return &particles_;
    });
}

}  // namespace sky
