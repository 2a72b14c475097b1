/*
 * Runs one emitter's particles on the CPU. OnEnable registers the system with the world's
 * ParticleSimulation, whose Simulate call then ages the live particles, emits new ones, places
 * local-space ones and finally runs the stop action once nothing is left. Play and Stop only set
 * flags that the next step acts on, while Emit adds particles at once. Emission from the rate,
 * bursts and direct calls all passes through Emit, which enforces the capacity.
 */
#include "platform/fx/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/random.h"
#include "platform/core/vector_math.h"
#include "platform/fx/particle_simulation.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

// The shortest cycle a looping system runs, so that a zero duration cannot spin forever.
constexpr float kMinimumCycle = 1e-3f;

}  // namespace

void ParticleSystem::OnEnable() {
    Reserve();
    world()->System<ParticleSimulation>().Add(*this);
    if (playOnAwake) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    // Deactivation cancels the owed stop action, so Finish does not run for this Play after the
    // object is enabled again.
    finishPending_ = false;
    Stop(true);
    if (World* host = world()) {
        host->System<ParticleSimulation>().Remove(*this);
    }
}

int ParticleSystem::Capacity() const {
    // A negative maxParticles counts as zero, so the cast to size_t in Reserve cannot wrap to a
    // huge number.
    return std::clamp(maxParticles, 0, kMaxParticlesLimit);
}

void ParticleSystem::Reserve() {
    const auto capacity = static_cast<std::size_t>(Capacity());
    if (particles_.capacity() < capacity) {
        particles_.reserve(capacity);
    }
}

void ParticleSystem::Play() {
    playing_ = true;
    finishPending_ = true;
    // A repeated Play renews the owed stop action but leaves the cycle time, rate carry and burst
    // state of the running emission alone.
    if (emitting_) {
        return;
    }
    emitting_ = true;
    time_ = 0.0f;
    rateCarry_ = 0.0f;
    burstDone_ = false;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear) {
        Clear();
    }
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) {
        return;
    }
    // Repeated here because maxParticles is a public field and may have been raised since
    // OnEnable.
    Reserve();
    const Quaternion shapeTurn = mathf::Euler(shapeRotation);
    const Matrix4 toWorld = transform().localToWorldMatrix();
    const Quaternion turn = transform().rotation();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < Capacity(); ++i) {
        EmitOne(shapeTurn, toWorld, turn);
    }
}

void ParticleSystem::EmitOne(const Quaternion& shapeTurn, const Matrix4& toWorld,
                             const Quaternion& turn) {
    RandomGenerator& random = Random::Shared();
    Particle particle;
    particle.lifetime = random.Range(startLifetime.x, startLifetime.y);
    const ParticleSpawn spawn = SampleShape(shape, shapeRadius, shapeAngle, random);
    const float speed = random.Range(startSpeed.x, startSpeed.y);
    particle.startSize = std::max(0.0f, random.Range(startSize.x, startSize.y));
    // Tested after all the draws, so a rejected particle uses up as many random numbers as an
    // accepted one. The negated comparison also rejects NaN, and AgeParticles can then divide by
    // lifetime.
    if (!(particle.lifetime > 0.0f)) {
        return;
    }
    particle.size = particle.startSize;
    particle.color = startColor;
    const Vector3 local = shapeTurn * spawn.position;
    const Vector3 direction = shapeTurn * spawn.direction;
    particle.position = Vector3(toWorld * Vector4(local, 1.0f));
    // World velocity takes the object's rotation once, at birth, so later turns do not bend the
    // flight. Local velocity stays in the object's axes, and PlaceParticles applies the current
    // pose each step.
    if (simulationSpace == ParticleSpace::World) {
        particle.velocity = turn * direction * speed;
    } else {
        particle.localPosition = local;
        particle.velocity = direction * speed;
    }
    particles_.push_back(particle);
}

void ParticleSystem::Simulate(float deltaTime) {
    // After Play and then Stop(true) the system is inactive and empty, yet the pending flag lets
    // this step reach Finish.
    if (!isActive() && !finishPending_) {
        return;
    }
    // Ageing comes before emission, so particles emitted by this step keep age zero until the next
    // one and dead ones free their room first.
    AgeParticles(deltaTime);
    if (emitting_) {
        RunEmission(deltaTime);
    }
    if (simulationSpace == ParticleSpace::Local) {
        PlaceParticles();
    }
    if (!emitting_ && particles_.empty() && finishPending_) {
        Finish();
    }
}

void ParticleSystem::AgeParticles(float deltaTime) {
    Vector3 gravity{0.0f, -kGravity * gravityModifier, 0.0f};
    if (simulationSpace == ParticleSpace::Local) {
        // Local velocities are in the object's axes, so world-down gravity is turned into them.
        gravity = mathf::Inverse(transform().rotation()) * gravity;
    }
    // 1 / (1 + drag dt) slows like exp(-drag dt) for small steps and stays stable for big ones.
    const float keep = drag > 0.0f ? 1.0f / (1.0f + drag * deltaTime) : 1.0f;
    std::size_t i = 0;
    while (i < particles_.size()) {
        Particle& particle = particles_[i];
        particle.age += deltaTime;
        if (particle.age >= particle.lifetime) {
            // The last particle fills the gap and i stays put, so the moved particle is still aged
            // in this step.
            particle = particles_.back();
            particles_.pop_back();
            continue;
        }
        particle.velocity = (particle.velocity + gravity * deltaTime) * keep;
        Vector3& moved =
            simulationSpace == ParticleSpace::World ? particle.position : particle.localPosition;
        moved += particle.velocity * deltaTime;
        const float life = particle.age / particle.lifetime;
        // With sizeOverLifetime 0.5, a particle halfway through its life has 0.75 of its start
        // size.
        particle.size = particle.startSize * (1.0f + (sizeOverLifetime - 1.0f) * life);
        particle.color = startColor + (endColor - startColor) * life;
        ++i;
    }
}

void ParticleSystem::RunEmission(float deltaTime) {
    time_ += deltaTime;
    int count = 0;
    if (burstCount > 0 && !burstDone_ && time_ >= burstTime) {
        burstDone_ = true;
        count += burstCount;
    }
    rateCarry_ += std::max(rateOverTime, 0.0f) * deltaTime;
    // At 25 particles per second and a 0.1 s step the carry is 2.5: two are emitted and 0.5 stays.
    // The next step reaches 3.0 and emits three.
    const float whole = std::floor(rateCarry_);
    rateCarry_ -= whole;
    // Limited while still a float, because converting a float too large for int is undefined
    // behaviour.
    count += static_cast<int>(std::min(whole, static_cast<float>(kMaxParticlesLimit)));
    const float cycle = looping ? std::max(duration, kMinimumCycle) : duration;
    if (time_ >= cycle) {
        if (looping) {
            // With a cycle of 1 s, a time of 1.25 wraps to 0.25. A burst at 0.2 is then already
            // due in the new cycle, so it is emitted now and marked done; one at 0.5 waits.
            time_ = std::fmod(time_, cycle);
            burstDone_ = burstCount > 0 && time_ >= burstTime;
            if (burstDone_) {
                count += burstCount;
            }
        } else {
            // Only later steps stop emitting; the count gathered in this one still goes out below.
            emitting_ = false;
        }
    }
    Emit(count);
}

void ParticleSystem::PlaceParticles() {
    const Matrix4 toWorld = transform().localToWorldMatrix();
    for (Particle& particle : particles_) {
        particle.position = Vector3(toWorld * Vector4(particle.localPosition, 1.0f));
    }
}

void ParticleSystem::Finish() {
    // The flags are cleared before the action, so it runs once per Play even if it leads back into
    // OnDisable.
    playing_ = false;
    finishPending_ = false;
    switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            gameObject().SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            if (World* host = world()) {
                host->Destroy(&gameObject());
            }
            break;
    }
}

}  // namespace sky
