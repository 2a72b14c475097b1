#pragma once
// MovingObjects: swings its object back and forth about where it stood before the first frame.
// On each flagged axis the object goes from the reference point `point` to the mirror image of
// that point about its start and back, passing the start twice per period 2 pi / speed; the
// other axes stay at the start. The amplitude follows `point` if it moves.
#include "platform/core/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sky {

class MovingObjects final : public Behaviour {
public:
    // Authored. point must be set whenever an axis is.
    Ref<Transform> point;
    float speed = 2.0f;  // angular frequency, radians per second
    bool X = false;
    bool Y = false;
    bool Z = false;

    // World position before the first frame.
    Vector3 startPos{0.0f};

    void Start() override;
    void Update() override;
};

}  // namespace sky
