#pragma once
// PawnController: turns the pawn's detector reports into its tree's blackboard keys "target"
// (the current target's transform) and "isSeeTarget", and strikes the target for the "Attack"
// node. The pawn keeps its target while it exists; when it loses it, the first object its
// detector still lists takes over.
#include <memory>

#include "ai/blackboard/blackboard.h"
#include "ai/detection/detector.h"
#include "ai/tree/run_behavior_tree.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sky {

class PawnController : public Behaviour {
public:
    static constexpr float kStruckLifetime = 2.0f;

    // Authored.
    Ref<RunBehaviorTree> behaviorTreeRunner;
    Ref<Detector> detector;

    // Run time.
    std::shared_ptr<Blackboard> blackboard;
    Ref<Transform> target;
    // The object of target, kept so that its loss is recognised after it was destroyed.
    Ref<GameObject> targetObject;

    // Takes the runner's blackboard and subscribes to the detector.
    void Start() override;

    // Deactivates the target at once, destroys it 2 s later and picks the next one.
    // MissingReferenceError without a target.
    void AttackTarget();

    void OnTargetDetected(Ref<GameObject> object);
    void OnLostDetection(Ref<GameObject> object);

private:
    void ChangeTarget();
    void SetTarget(GameObject* object);
    void WriteKeys(bool writeSeeTarget, bool seeTarget);
};

}  // namespace sky
