/*
 * Each pass fills a fixed buffer with colliders, gathers the objects accepted by IsDetectionValid
 * in a scratch list and hands that list to UpdateDetectionList, which updates the detected list
 * and raises the events. Start has to run before the first Detect.
 */
#include "ai/detection/range_detector.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/transform.h"

namespace sky {
void RangeDetector::Start() {
    // A negative maxDetectionNumber counts as 0; cast directly, -1 would become a huge size.
    const auto slots = static_cast<std::size_t>(std::max(maxDetectionNumber, 0));
    collidersBuffer.assign(slots, nullptr);
    // An object is listed once per collider found, so the scratch list never outgrows this.
    newDetectionList.reserve(slots);
    hasBuffer_ = true;
}

void RangeDetector::Detect() {
    if (!hasBuffer_) {
        throw MissingReferenceError("collidersBuffer: the detector has not started yet");
    }
    const int found =
        Physics::OverlapSphere(transform().position(), detectorRange, collidersBuffer.data(),
                               static_cast<int>(collidersBuffer.size()), detectOnLayers.value);
    newDetectionList.clear();
    // Slots from found onward are not read, as they may hold pointers from an earlier pass.
    for (int i = 0; i < found; ++i) {
        GameObject& object = collidersBuffer[static_cast<std::size_t>(i)]->gameObject();
        if (IsDetectionValid(object)) {
            newDetectionList.emplace_back(&object);
        }
    }
    UpdateDetectionList(newDetectionList);
}

}  // namespace sky
