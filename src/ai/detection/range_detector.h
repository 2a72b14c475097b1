#pragma once
// RangeDetector: each pass is a sphere overlap of detectorRange around the detector on the
// layers of detectOnLayers; the objects owning the colliders found (filtered) become the new
// detection, diffed against the list. An object is listed once however many of its colliders
// are in range. At most maxDetectionNumber colliders are seen per pass (the buffer is made
// before the first frame and never resized), and a pass allocates nothing.
#include <vector>

#include "ai/detection/update_detector.h"
#include "platform/data/layer_mask.h"

namespace sky {

class Collider;

class RangeDetector : public UpdateDetector {
public:
    // Authored.
    LayerMask detectOnLayers;  // none by default: nothing is detected
    float detectorRange = 10.0f;
    int maxDetectionNumber = 20;

    // Run time.
    std::vector<Collider*> collidersBuffer;
    std::vector<Ref<GameObject>> newDetectionList;

    void Start() override;
    // Throws MissingReferenceError when called before the buffer exists (during creation).
    void Detect() override;

private:
    bool hasBuffer_ = false;
};

}  // namespace sky
