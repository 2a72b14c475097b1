#include "ai/detection/update_detector.h"

#include "platform/core/countdown.h"
#include "platform/core/time.h"

namespace sky {
void UpdateDetector::Update() {
    if (detectionMode == DetectionMode::Update) {
        Detect();
    } else if (detectionMode == DetectionMode::PeriodicUpdate) {
        _checkTimer += Time::deltaTime();
        if (CountUpDone(_checkTimer, checkInterval)) {
            Detect();
            // The time past the interval is dropped: passes are at least checkInterval apart.
            _checkTimer = 0.0f;
        }
    }
}

void UpdateDetector::FixedUpdate() {
    if (detectionMode == DetectionMode::FixedUpdate) {
        Detect();
    }
}

}  // namespace sky
