#include "ai/detection/update_detector.h"

#include "platform/core/countdown.h"
#include "platform/core/time.h"
#include "platform/data/type_registry.h"

namespace sky {
namespace {

const bool kDeclared = [] {
    DeclareEnum<DetectionMode>(
        {{"Update", 0}, {"FixedUpdate", 1}, {"PeriodicUpdate", 2}, {"Manual", 3}});
    DeclareType<UpdateDetector, Detector>("UpdateDetector")
        .Field("detectionMode", &UpdateDetector::detectionMode)
        .Field("checkInterval", &UpdateDetector::checkInterval);
    return true;
}();

}  // namespace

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
