#pragma once
// When an UpdateDetector runs its own detection pass.
namespace sky {

enum class DetectionMode {
    Update = 0,          // on every frame tick
    FixedUpdate = 1,     // on every physics tick
    PeriodicUpdate = 2,  // on frame ticks, once every checkInterval seconds
    Manual = 3,          // never by itself: the owner calls Detect
};

}  // namespace sky
