#pragma once
// ParticleSystem: an emitter simulated on the CPU. Each cycle of `duration` seconds it emits
// one burst of `burstCount` particles at `burstTime` and `rateOverTime` particles per second;
// a looping system starts cycle after cycle, another stops emitting after one. Each particle
// draws its lifetime, speed and size from the given [min, max] ranges, flies out of the shape
// (particle_shape.h, turned by shapeRotation), falls with gravity times gravityModifier, slows
// with drag, and blends from startColor to endColor and from its start size to
// startSize * sizeOverLifetime over its life.
//
// Play starts emitting (from the start of a cycle) unless the system is emitting already; the
// particles alive stay. Stop ends the emission and lets the particles live out their lives
// (Stop(true) clears them too). isPlaying holds from Play until Stop, or, for a system that does
// not loop, until its cycle is over and its last particle has died. Once a played system has
// stopped either way and has no particle left, its stop action runs (nothing, deactivate the
// object, or destroy it: for effects copied at a place and left there).
// With playOnAwake the system plays each time its object becomes active (a pooled effect plays
// when it is taken out); deactivated, it stops and its particles vanish.
//
// Memory: the particles live in a pool of maxParticles reserved when the system is enabled;
// emission past it is dropped, so a running system allocates nothing. Random draws come from
// the shared generator, so seeded runs repeat. The ParticleSimulation advances every enabled
// system after LateUpdate, when the emitters have their final pose for the frame.
#include <cstdint>
#include <vector>

#include "platform/core/types.h"
#include "platform/fx/particle.h"
#include "platform/fx/particle_shape.h"
#include "platform/scene/component.h"

namespace sky {

enum class ParticleSpace { World = 0, Local = 1 };
enum class ParticleStopAction { None = 0, Disable = 1, Destroy = 2 };

class ParticleSystem final : public Component {
public:
    static constexpr int kMaxParticlesLimit = 100000;
    static constexpr float kGravity = 9.81f;

    // Authored.
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    int maxParticles = 100;
    float rateOverTime = 0.0f;  // particles per second while emitting
    int burstCount = 0;
    float burstTime = 0.0f;             // seconds into each cycle
    Vector2 startLifetime{1.0f, 1.0f};  // [min, max] seconds
    Vector2 startSpeed{5.0f, 5.0f};     // [min, max] units per second
    Vector2 startSize{1.0f, 1.0f};      // [min, max]
    Color startColor{1.0f};
    Color endColor{1.0f};
    float sizeOverLifetime = 1.0f;  // size at death, as a share of the start size
    float gravityModifier = 0.0f;
    float drag = 0.0f;  // share of the speed lost per second, roughly
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 0.0f;
    float shapeAngle = 25.0f;     // degrees, cone only
    Vector3 shapeRotation{0.0f};  // Euler degrees, turning the shape within the object
    ParticleSpace simulationSpace = ParticleSpace::World;
    ParticleStopAction stopAction = ParticleStopAction::None;

    void OnEnable() override;
    void OnDisable() override;

    void Play();
    void Stop(bool clear = false);
    void Clear();
    // Emits count particles now, whether or not the system plays.
    void Emit(int count);

    [[nodiscard]] bool isPlaying() const { return playing_; }
    [[nodiscard]] bool isEmitting() const { return emitting_; }
    [[nodiscard]] std::size_t aliveCount() const { return particles_.size(); }
    // The live particles, in no particular order.
    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle.
    [[nodiscard]] float time() const { return time_; }

    // One step of deltaTime seconds (the ParticleSimulation passes the scaled frame time).
    void Simulate(float deltaTime);
    // Whether Simulate has anything to do.
    [[nodiscard]] bool isActive() const { return playing_ || !particles_.empty(); }

private:
    friend class ParticleSimulation;

    void Reserve();
    void EmitOne(const Quaternion& shapeTurn, const Matrix4& toWorld, const Quaternion& turn);
    void AgeParticles(float deltaTime);
    void RunEmission(float deltaTime);
    void PlaceParticles();
    void Finish();
    int Capacity() const;

    std::vector<Particle> particles_;
    float time_ = 0.0f;
    float rateCarry_ = 0.0f;  // fraction of a particle owed by the rate
    bool playing_ = false;
    bool emitting_ = false;
    bool burstDone_ = false;
    bool finishPending_ = false;    // the stop action is still owed for the last Play
    std::int32_t systemSlot_ = -1;  // position in the ParticleSimulation's list
};

}  // namespace sky
