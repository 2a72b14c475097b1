#pragma once
// PlayerMovement: the vehicle's flight toward a ground point, one step per Move.
//   - the heading turns toward the point (a spherical step of 8 x frame time);
//   - the speed aims at the horizontal distance to the point, at most maxSpeed, changing by at
//     most impulseSpeed per second, and the vehicle moves along its own forward axis; within
//     reachDistance it neither speeds up nor moves on;
//   - the model (graphics) pitches 6 degrees per unit of speed (30 degrees per second at most),
//     rolls by the negated angle still to turn, and climbs or sinks at 2 units per second
//     toward 5 above the point, never below 10;
//   - idle (speed at most 0.4), the model wobbles instead: pitch and roll swing together
//     between -10 and +10 degrees, once every 20 s.
// The component's enabled flag is set when play begins; the flight runs only through Move.
// Each start and stop of the flight is traced ("flight", with the vehicle's position).
#include "platform/audio/sound_emitter.h"
#include "platform/core/types.h"
#include "platform/scene/component.h"

namespace sky {

class PlayerMovement : public Behaviour {
public:
    static constexpr float impulseSpeed = 40.0f;  // largest change of speed per second
    static constexpr float maxSpeed = 30.0f;
    static constexpr float reachDistance = 0.2f;

    // Authored.
    Ref<Transform> graphics;  // the model: its local rotation and height
    // The engine's loop: its pitch follows the speed, from 0.8 at rest to 1.5 at maxSpeed.
    Ref<SoundEmitter> engineSound;

    // Run time.
    bool isMove = false;
    float currentSpeed = 0.0f;  // forward, units per second
    Quaternion rotateTo{0.0f, 0.0f, 0.0f, 0.0f};

    void Awake() override;

    void Move(const Vector3& targetPosition);
    // The horizontal offset from the vehicle to targetPosition (y = 0): a vector, not a length.
    Vector3 GetDistancePlayerToMovePosition(const Vector3& targetPosition) const;
    void SetHelicopterRotationAndHeight(const Vector3& distance, const Vector3& targetPosition);

private:
    void MakeIdleAnimation();
    float PitchToward(float goal) const;

    Ref<Transform> myTransform;
};

}  // namespace sky
