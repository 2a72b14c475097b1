#pragma once
// UpdateDetector: a detector that runs its own passes on a schedule (DetectionMode). Only
// useful as a base: its Detect is the base one. A disabled detector gets no ticks, so it does
// not poll; its list stays as it was.
#include "ai/detection/detection_mode.h"
#include "ai/detection/detector.h"

namespace sky {

class UpdateDetector : public Detector {
public:
    // Authored.
    DetectionMode detectionMode = DetectionMode::Update;
    float checkInterval = 1.0f;  // seconds, for PeriodicUpdate

    // Run time: game time since the last periodic pass.
    float _checkTimer = 0.0f;

    void Update() override;
    void FixedUpdate() override;
};

}  // namespace sky
