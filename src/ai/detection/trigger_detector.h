#pragma once
// TriggerDetector: the list is fed by the trigger reports of the detector's object. Every
// accepted enter appends the entering collider's object (an object with two colliders inside
// is listed twice); every exit removes one occurrence. A collider that is disabled,
// deactivated or destroyed inside the volume sends no exit, so each pass (Detect, on the
// detection schedule) purges entries whose object is gone or has its own active flag off.
// Enter and exit are handled whatever the component's enabled flag.
#include "ai/detection/update_detector.h"

namespace sky {

class TriggerDetector : public UpdateDetector {
public:
    void Detect() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace sky
