#include "services/moving_objects.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/scene/transform.h"

namespace sky {
void MovingObjects::Start() {
    startPos = transform().position();
}

void MovingObjects::Update() {
    if (!X && !Y && !Z) {
        return;
    }
    // In double: the game clock grows without bound and a float product would lose the phase.
    const auto s = static_cast<float>(std::sin(Time::time() * static_cast<double>(speed)));
    const Vector3 reference = point->position();
    const Vector3 swing = startPos + (startPos - reference) * s;
    Vector3 next = startPos;
    if (X) {
        next.x = swing.x;
    }
    if (Y) {
        next.y = swing.y;
    }
    if (Z) {
        next.z = swing.z;
    }
    transform().SetPosition(next);
}

}  // namespace sky
