/*
 * Steps the registered particle systems once per frame: AfterLateUpdate passes the frame time to
 * Simulate, which walks the list that Add and Remove maintain.
 */
#include "platform/fx/particle_simulation.h"

#include "platform/core/time.h"
#include "platform/fx/particle_system.h"
#include "platform/scene/guarded_call.h"

namespace sky {

void ParticleSimulation::AfterLateUpdate() {
    Simulate(Time::deltaTime());
}

void ParticleSimulation::Simulate(float deltaTime) {
    // A system's step can run its stop action, which may lead to Remove during this loop; the null
    // check skips slots emptied that way.
    const List::Pass pass(systems_);
    const std::size_t end = systems_.size();
    for (std::size_t i = 0; i < end; ++i) {
        ParticleSystem* system = systems_.at(i);
        if (system == nullptr) {
            continue;
        }
        GuardedCall(system, "ParticleSystem", [&] { system->Simulate(deltaTime); });
    }
}

void ParticleSimulation::Add(ParticleSystem& system) {
    systems_.Add(system);
}

void ParticleSimulation::Remove(ParticleSystem& system) {
    systems_.Remove(system);
}

std::size_t ParticleSimulation::particleCount() const {
    std::size_t count = 0;
    for (const ParticleSystem* system : systems_.items()) {
        if (system != nullptr) {
            count += system->aliveCount();
        }
    }
    return count;
}

}  // namespace sky
