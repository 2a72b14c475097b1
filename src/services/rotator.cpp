#include "services/rotator.h"

#include "platform/core/time.h"
#include "platform/core/vector_math.h"
#include "platform/scene/transform.h"

namespace sky {
namespace {

float Net(bool forward, bool reverse) {
    return (forward ? 1.0f : 0.0f) - (reverse ? 1.0f : 0.0f);
}

}  // namespace

void Rotator::Update() {
    // The turns are netted per axis first: turning +a about X, then about Y, then -a about X
    // would not cancel, since turns about different axes do not commute.
    const Vector3 turns =
        Vector3(Net(ForwardX, ReverseX), Net(ForwardY, ReverseY), Net(ForwardZ, ReverseZ)) *
        (speed * Time::deltaTime());
    if (turns == kVectorZero) {
        return;
    }
    Quaternion rotation = transform().localRotation();
    if (turns.x != 0.0f) {
        rotation = rotation * mathf::AngleAxis(turns.x, kVectorRight);
    }
    if (turns.y != 0.0f) {
        rotation = rotation * mathf::AngleAxis(turns.y, kVectorUp);
    }
    if (turns.z != 0.0f) {
        rotation = rotation * mathf::AngleAxis(turns.z, kVectorForward);
    }
    transform().SetLocalRotation(rotation);
}

}  // namespace sky
