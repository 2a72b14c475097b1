#pragma once
// ParticleSimulation: the particle systems of a world that are enabled (on active objects). It
// steps each one once a frame after LateUpdate, by the scaled frame time, so emitters emit from
// their final pose of the frame and a paused game freezes its effects.
//
// The renderer's seam: systems() lists the enabled systems (never holding gaps outside the
// pass); each one's particles() are the quads to draw, in world space.
#include <cstddef>
#include <vector>

#include "platform/core/slot_list.h"
#include "platform/fx/particle_system.h"
#include "platform/scene/world.h"

namespace sky {

class ParticleSimulation final : public WorldSystem {
public:
    explicit ParticleSimulation(World&) {}
    int order() const override { return 30; }
    void AfterLateUpdate() override;

    // One step of every enabled system.
    void Simulate(float deltaTime);

    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    const std::vector<ParticleSystem*>& systems() const { return systems_.items(); }
    // Live particles over every system.
    std::size_t particleCount() const;

private:
    // Drawing order is the renderer's business.
    using List =
        SlotList<ParticleSystem, SlotRemoval::SwapAndPop, MemberSlot<&ParticleSystem::systemSlot_>>;
    List systems_;
};

}  // namespace sky
