/*
 * Flies the vehicle by steering rather than sliding: each Move turns the root and poses the model,
 * then adjusts the speed and advances along the new forward axis, which gives curved paths. The
 * root carries heading and ground position, while the model's local transform carries pitch, bank
 * and height. currentSpeed and rotateTo persist between calls, so the pose is built from the speed
 * the previous Move left.
 */
#include "player/player_movement.h"

#include <algorithm>
#include <cmath>

#include "platform/core/mathf.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/core/vector_math.h"
#include "platform/scene/transform.h"

namespace sky {
namespace {

constexpr float kTurnRate = 8.0f;       // fraction of the turn per second
constexpr float kPitchPerSpeed = 6.0f;  // degrees per unit per second
constexpr float kPitchRate = 30.0f;     // degrees per second
constexpr float kClimbRate = 2.0f;      // units per second
constexpr float kHeightAbovePoint = 5.0f;
constexpr float kLowestHeight = 10.0f;
constexpr float kMovingSpeed = 0.4f;
constexpr float kWobbleAmplitude = 10.0f;  // degrees
// Offsets shorter than about 0.00001 units count as having no direction.
constexpr float kMinSquaredLength = 9.9999994e-11f;

}  // namespace

void PlayerMovement::Awake() {
    // Move and the distance query go through this reference, so Awake has to run before either.
    myTransform = &transform();
}

void PlayerMovement::Move(const Vector3& targetPosition) {
    const Vector3 distance = GetDistancePlayerToMovePosition(targetPosition);
    SetHelicopterRotationAndHeight(distance, targetPosition);
    const float length = glm::length(distance);
    if (length > reachDistance) {
        // The goal shrinks with the distance, so the vehicle brakes as it nears the point. At 12
        // units the goal is 12; from speed 30, a 0.02 s frame allows a change of 0.8, giving 29.2.
        const float goal = std::min(length, maxSpeed);
        currentSpeed = mathf::MoveTowards(currentSpeed, goal, impulseSpeed * Time::deltaTime());
        Transform& self = *myTransform;
        self.SetPosition(self.position() + self.forward() * (currentSpeed * Time::deltaTime()));
    }
    const bool wasMoving = isMove;
    isMove = currentSpeed > kMovingSpeed;
    if (isMove != wasMoving && Trace::On()) {
        const Vector3 at = myTransform->position();
        Trace::Emit("flight", {{"moving", isMove}, {"position", {at.x, at.y, at.z}}});
    }
    // Runs after the flight pose and replaces its pitch and bank; the height set there is kept.
    if (!isMove) {
        MakeIdleAnimation();
    }
    if (SoundEmitter* engine = engineSound.Get()) {
        engine->SetPitch(0.8f + 0.7f * std::min(currentSpeed / maxSpeed, 1.0f));
    }
}

Vector3 PlayerMovement::GetDistancePlayerToMovePosition(const Vector3& targetPosition) const {
    const Vector3 p = myTransform->position();
    return Vector3(targetPosition.x - p.x, 0.0f, targetPosition.z - p.z);
}

void PlayerMovement::SetHelicopterRotationAndHeight(const Vector3& distance,
                                                    const Vector3& targetPosition) {
    // With the point straight above or below there is no direction to look in, so the earlier
    // heading stays the goal.
    if (glm::dot(distance, distance) >= kMinSquaredLength) {
        rotateTo = mathf::LookRotation(distance);
    }
    Transform& self = *myTransform;
    // A heading never set (the zero quaternion) leaves the vehicle as it stands.
    if (glm::dot(rotateTo, rotateTo) > 0.0f) {
        // Each step covers a share of the angle still left, 0.16 of it in a 0.02 s frame, so the
        // turn slows as it closes.
        self.SetRotation(mathf::Slerp(self.rotation(), rotateTo, kTurnRate * Time::deltaTime()));
    }
    const Vector3 a = self.forward();
    const Vector3 b = glm::dot(rotateTo, rotateTo) > 0.0f ? rotateTo * kVectorForward : a;

    Transform& model = *graphics;
    const float pitch = PitchToward(currentSpeed * kPitchPerSpeed);
    // Measured after this frame's turn, so the bank fades to zero as the heading is reached.
    // Without a heading b equals a and the model stays unbanked.
    const float bank = mathf::SignedAngle(a, b, kVectorUp);
    model.SetLocalEulerAngles(Vector3(pitch, 0.0f, -bank));

    // A point at y = 8 gives 13; one at y = 2 would give 7 and is raised to 10. The result is a
    // local height, above the root.
    const float goal = std::max(targetPosition.y + kHeightAbovePoint, kLowestHeight);
    const float height =
        mathf::MoveTowards(model.localPosition().y, goal, kClimbRate * Time::deltaTime());
    model.SetLocalPosition(Vector3(0.0f, height, 0.0f));
}

float PlayerMovement::PitchToward(float goal) const {
    // A model left just below level by the wobble reads close to 360: it takes the speed
    // pitch at once instead of turning the long way round.
    const float current = graphics->localEulerAngles().x;
    if (current > 180.0f) {
        return goal;
    }
    return mathf::MoveTowards(current, goal, kPitchRate * Time::deltaTime());
}

void PlayerMovement::MakeIdleAnimation() {
    // PingPong runs from 0 to 20 and back; less 10, the swing is -10 at time 0, 0 at 5 s, +10 at
    // 10 s and -10 again at 20 s.
    const float swing =
        mathf::PingPong(2.0f * static_cast<float>(Time::time()), 2.0f * kWobbleAmplitude) -
        kWobbleAmplitude;
    graphics->SetLocalEulerAngles(Vector3(swing, 0.0f, swing));
}

}  // namespace sky
