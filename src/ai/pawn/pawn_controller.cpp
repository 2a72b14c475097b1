/*
 * Keeps one current target for the pawn and mirrors it into the blackboard. A detection, a loss
 * and a strike each lead to SetTarget followed by WriteKeys, so target and targetObject change
 * together before the keys are written. Start copies the runner's blackboard pointer once, so the
 * runner must have made it by then; with a null pointer WriteKeys does nothing.
 */
#include "ai/pawn/pawn_controller.h"

#include "platform/core/errors.h"
#include "platform/core/trace.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace sky {
void PawnController::Start() {
    blackboard = behaviorTreeRunner->blackboard;
    detector->onDetected.Add(
        Callback<Ref<GameObject>>::Of<&PawnController::OnTargetDetected>(this));
    detector->onLostDetection.Add(
        Callback<Ref<GameObject>>::Of<&PawnController::OnLostDetection>(this));
}

void PawnController::OnTargetDetected(Ref<GameObject> object) {
    // First come, first kept: with A as the target, detecting B changes nothing here, though B may
    // take over later through ChangeTarget.
    if (!target.IsEmpty() || object.IsEmpty()) {
        return;
    }
    SetTarget(object.Get());
    WriteKeys(true, true);
}

void PawnController::OnLostDetection(Ref<GameObject> object) {
    // By identity: a target destroyed meanwhile is still recognised by its handle.
    if (!targetObject.id() || object.id() != targetObject.id()) {
        return;
    }
    ChangeTarget();
}

void PawnController::SetTarget(GameObject* object) {
    target = object != nullptr ? &object->transform() : nullptr;
    targetObject = object;
}

void PawnController::ChangeTarget() {
    // The first entry still in existence: a destroyed one would leave the pawn "seeing" nothing.
    GameObject* next = nullptr;
    if (!detector.IsEmpty()) {
        for (const Ref<GameObject>& entry : detector->detectedObjects) {
            if ((next = entry.Get()) != nullptr) {
                break;
            }
        }
    }
    SetTarget(next);
    // With a successor only "target" is rewritten; WriteKeys ignores its second argument when the
    // first is false.
    if (next != nullptr) {
        WriteKeys(false, true);
    } else {
        WriteKeys(true, false);
    }
}

void PawnController::WriteKeys(bool writeSeeTarget, bool seeTarget) {
    if (blackboard == nullptr) {
        return;
    }
    blackboard->SetTransformValue("target", target.Get());
    if (writeSeeTarget) {
        blackboard->SetBoolValue("isSeeTarget", seeTarget);
    }
}

void PawnController::AttackTarget() {
    Transform* struck = target.Get();
    if (struck == nullptr) {
        throw MissingReferenceError(gameObject().name() + " has no target to attack");
    }
    GameObject& object = struck->gameObject();
    world()->Destroy(&object, kStruckLifetime);
    object.SetActive(false);
    if (Trace::On()) {
        Trace::Emit("target_struck", {{"pawn", gameObject().name()}});
    }
    ChangeTarget();
}

}  // namespace sky
