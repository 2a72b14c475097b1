// The vehicle's steering: the finger moves the steering point in the camera's frame, a ray
// straight down finds the ground for the aim marker, the vehicle flies after the marker, and
// the camera rig turns to look from the vehicle to the marker and widens as it lags.
#include <algorithm>
#include <cmath>

#include "platform/core/mathf.h"
#include "platform/core/time.h"
#include "platform/core/vector_math.h"
#include "platform/graphics/camera.h"
#include "platform/physics/physics.h"
#include "platform/scene/transform.h"
#include "player/input_handler.h"
#include "player/player_controller.h"

namespace sky {
namespace {

constexpr float kSteeringHeight = 50.0f;
constexpr float kSteeringScale = 0.15f;
constexpr float kRayLength = 100.0f;
constexpr float kMarkerSpeed = 40.0f;  // units per second
constexpr float kSlowTurnRate = 0.5f;  // within 2 units of the marker
constexpr float kFastTurnRate = 7.0f;  // from 7 units on
constexpr float kBaseFieldOfView = 40.0f;
constexpr float kExtraFieldOfView = 20.0f;
constexpr float kWideLag = 5.0f;

}  // namespace

void PlayerController::ChangeMovePosition() {
    const Vector3 r = cameraTransform->right();
    const Vector3 f = cameraTransform->forward();
    const float dx = InputHandler::SwerveDeltaX();
    const float dy = InputHandler::SwerveDeltaY();
    const float k = Time::deltaTime() * aimMoveSpeed * kSteeringScale;
    movePosition.x += (r.x * dx + f.x * dy) * k;
    movePosition.z += (r.z * dx + f.z * dy) * k;
    movePosition.y = kSteeringHeight;
    if (!Physics::Raycast(movePosition, -kVectorUp, hit, kRayLength, aimLayer.value)) {
        return;  // off the ground: the marker and the vehicle wait for this frame
    }
    Transform& marker = *moveTarget;
    marker.SetPosition(
        mathf::MoveTowards(marker.position(), hit.point, kMarkerSpeed * Time::deltaTime()));
    movement->Move(hit.point);
}

void PlayerController::ChangeCameraRotation() {
    const Vector3 d = moveTarget->position() - transform().position();
    const Vector3 flat(d.x, 0.0f, d.z);
    // Exactly above the vehicle the look direction has no heading: the goal stays as it was.
    if (glm::dot(flat, flat) > 0.0f) {
        cameraRotateTo = mathf::LookRotation(flat);
    }
    const float h = std::sqrt(d.x * d.x + d.z * d.z);
    const float t = std::clamp((h - 2.0f) / 5.0f, 0.0f, 1.0f);
    const float rate = kSlowTurnRate + (kFastTurnRate - kSlowTurnRate) * t;
    Transform& rig = *cameraRootTransform;
    rig.SetRotation(mathf::Slerp(rig.rotation(), cameraRotateTo, rate * Time::deltaTime()));

    const float lag = glm::length(movement->GetDistancePlayerToMovePosition(movePosition));
    cameraComponent->SetFieldOfView(kBaseFieldOfView +
                                    kExtraFieldOfView * std::min(lag / kWideLag, 1.0f));
}

}  // namespace sky
