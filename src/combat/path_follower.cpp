/*
 * Alternates a pause with a straight walk from point to point. Start loads the first point and
 * sets the first pause; Update counts the pause down, then moves the object, and on arrival calls
 * SelectNextPath, which advances the index, begins the turn and sets the next pause, so the object
 * turns while it stands. Positions are read through PointPosition, which throws when there is no
 * point to give.
 */
#include "combat/path_follower.h"

#include <string>

#include "combat/path_controller.h"
#include "platform/core/countdown.h"
#include "platform/core/errors.h"
#include "platform/core/time.h"
#include "platform/core/vector_math.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween.h"

namespace sky {
namespace {

// At or below this distance the direction is taken as zero, which avoids dividing by a near-zero
// length.
constexpr float kMinDirectionLength = 0.00001f;

}  // namespace

void PathFollower::Awake() {
    myTransform = &transform();
}

void PathFollower::OnEnable() {
    // The first enable comes before the first point is known; Start turns then.
    if (hasStarted_) {
        // OnDisable killed the turn, so a new one starts from the present position toward the
        // stored currentMovePoint.
        RotateToTarget();
    }
}

void PathFollower::Start() {
    hasStarted_ = true;
    currentMovePoint = PointPosition();
    RotateToTarget();
    waitDelay = waitTime;
}

void PathFollower::OnDisable() {
    turnTween_.Kill();
}

void PathFollower::Update() {
    const float dt = Time::deltaTime();
    if (!CountdownDone(waitDelay)) {
        isMove = false;
        waitDelay -= dt;
        return;
    }
    isMove = true;
    currentMovePoint = PointPosition();
    RotateToTarget();

    Transform& self = *myTransform;
    const Vector3 toPoint = currentMovePoint - self.position();
    const float length = glm::length(toPoint);
    const Vector3 direction = length > kMinDirectionLength ? toPoint / length : kVectorZero;
    self.Translate(direction * (moveSpeed * dt), true);

    Vector3 left = self.position() - currentMovePoint;
    if (!yValueCheck) {
        left.y = 0.0f;
    }
    if (glm::length(left) <= ArriveDistance) {
        SelectNextPath();
    }
}

void PathFollower::SelectNextPath() {
    ++pathIndex;
    // With three points, index 2 goes to 3 and wraps to 0. An empty path also ends at 0, and
    // PointPosition then throws.
    if (pathIndex >= static_cast<int>(currentPath->path.size())) {
        pathIndex = 0;
    }
    currentMovePoint = PointPosition();
    RotateToTarget();
    waitDelay = waitTime;
}

void PathFollower::RotateToTarget() {
    Transform& self = *myTransform;
    Vector3 facing = currentMovePoint - self.position();
    if (!yValueCheck) {
        facing.y = 0.0f;
    }
    const Quaternion goal = mathf::LookRotation(facing);
    // Already turning there, or already facing there: a new tween would only restart the turn.
    const Quaternion& reference = turnTween_.IsActive() ? turningTo_ : self.rotation();
    // During a turn to 90 degrees, a goal of 90.5 leaves the tween running, while one of 92
    // replaces it.
    if (mathf::Angle(reference, goal) <= TurnToleranceDegrees) {
        return;
    }
    turnTween_.Kill();
    turningTo_ = goal;
    turnTween_ = Tween::Rotate(self, goal, TurnSeconds);
}

Vector3 PathFollower::PointPosition() const {
    PathController* path = currentPath.Get();
    if (path == nullptr) {
        throw MissingReferenceError("currentPath of path follower " + name());
    }
    if (pathIndex < 0 || pathIndex >= static_cast<int>(path->path.size())) {
        throw IndexOutOfRangeError("pathIndex " + std::to_string(pathIndex) + " of " + name());
    }
    Transform* point = path->path[static_cast<std::size_t>(pathIndex)].Get();
    if (point == nullptr) {
        throw MissingReferenceError("point " + std::to_string(pathIndex) + " of path " +
                                    path->name());
    }
    return point->position();
}

}  // namespace sky
