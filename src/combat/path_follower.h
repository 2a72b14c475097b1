#pragma once
// PathFollower: walks its object along currentPath, in a loop, always in the same direction.
// It pauses waitTime seconds before it first moves and at every point it reaches, walks at
// moveSpeed straight toward the point at pathIndex (in three dimensions, reading the point anew
// each frame, so a moving point is followed) and counts a point as reached within 1 unit.
// With yValueCheck clear, facing and arrival are judged on the horizontal plane only.
//
// Turning is a 0.8 s rotation tween toward the point: one per leg (and one whenever the
// follower is switched on), restarted only when the facing it aims at has changed, so a long
// walk does not pile up a tween a frame. Switched off it stands still (its turn stops with
// it) and keeps its pause, point and isMove as they were.
#include "platform/core/types.h"
#include "platform/scene/component.h"
#include "platform/tween/tween_handle.h"

namespace sky {

class PathController;

class PathFollower final : public Behaviour {
public:
    static constexpr float ArriveDistance = 1.0f;
    static constexpr float TurnSeconds = 0.8f;
    // A facing this close (degrees) to the one being turned to needs no new turn.
    static constexpr float TurnToleranceDegrees = 1.0f;

    // Authored.
    Ref<PathController> currentPath;
    float moveSpeed = 4.0f;  // units per second
    float waitTime = 2.0f;   // seconds of pause at the start and at every point
    bool yValueCheck = false;
    int pathIndex = 0;  // the point being walked to

    // Run time.
    Vector3 currentMovePoint{0.0f};
    float waitDelay = 0.0f;
    Ref<Transform> myTransform;
    bool isMove = false;  // walked (true) or paused (false) in its last frame

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    void RotateToTarget();
    void SelectNextPath();

private:
    // The point at pathIndex; a missing path or point is a missing-reference error, a bad
    // index an index-out-of-range one.
    Vector3 PointPosition() const;

    TweenHandle turnTween_;
    Quaternion turningTo_{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasStarted_ = false;
};

}  // namespace sky
