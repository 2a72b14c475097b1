#include "platform/fx/particle_simulation.h"

#include "platform/core/time.h"
#include "platform/fx/particle_system.h"
#include "platform/scene/guarded_call.h"

namespace sky {

void ParticleSimulation::AfterLateUpdate() {
    Simulate(Time::deltaTime());
}

void ParticleSimulation::Simulate(float deltaTime) {
    walking_ = true;
    const std::size_t end = systems_.size();
    for (std::size_t i = 0; i < end; ++i) {
        ParticleSystem* system = systems_[i];
        if (system == nullptr) {
            continue;
        }
        GuardedCall(system, "ParticleSystem", [&] { system->Simulate(deltaTime); });
    }
    walking_ = false;
    Compact();
}

void ParticleSimulation::Add(ParticleSystem& system) {
    if (system.systemSlot_ >= 0) {
        return;
    }
    system.systemSlot_ = static_cast<std::int32_t>(systems_.size());
    systems_.push_back(&system);
}

void ParticleSimulation::Remove(ParticleSystem& system) {
    const std::int32_t slot = system.systemSlot_;
    if (slot < 0) {
        return;
    }
    system.systemSlot_ = -1;
    if (walking_) {
        systems_[static_cast<std::size_t>(slot)] = nullptr;
        ++holes_;
        return;
    }
    ParticleSystem* last = systems_.back();
    systems_[static_cast<std::size_t>(slot)] = last;
    last->systemSlot_ = slot;
    systems_.pop_back();
    if (last == &system) {
        system.systemSlot_ = -1;
    }
}

std::size_t ParticleSimulation::particleCount() const {
    std::size_t count = 0;
    for (const ParticleSystem* system : systems_) {
        if (system != nullptr) {
            count += system->aliveCount();
        }
    }
    return count;
}

void ParticleSimulation::Compact() {
    if (holes_ == 0) {
        return;
    }
    std::size_t kept = 0;
    for (ParticleSystem* system : systems_) {
        if (system != nullptr) {
            system->systemSlot_ = static_cast<std::int32_t>(kept);
            systems_[kept++] = system;
        }
    }
    systems_.resize(kept);
    holes_ = 0;
}

}  // namespace sky
