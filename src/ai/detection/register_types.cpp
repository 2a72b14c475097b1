/*
 * Describes the detector types to the registry: each Declare ties a type to its base, and the
 * chained calls bind names to its members. When BeginFolder returns false, nothing is declared.
 */
#include "ai/detection/register_types.h"

#include "ai/detection/detector.h"
#include "ai/detection/range_detector.h"
#include "ai/detection/trigger_detector.h"
#include "ai/detection/update_detector.h"
#include "platform/data/type_registry.h"

namespace sky {
namespace {

constexpr EnumName<DetectionMode> kDetectionModeNames[] = {
    {"Update", DetectionMode::Update},
    {"FixedUpdate", DetectionMode::FixedUpdate},
    {"PeriodicUpdate", DetectionMode::PeriodicUpdate},
    {"Manual", DetectionMode::Manual},
};

}  // namespace

void RegisterDetectionTypes(TypeRegistry& registry) {
    if (!registry.BeginFolder("ai/detection")) {
        return;
    }
    // Only authored fields are bound; detectedObjects and the events are run-time state. Detect is
    // virtual, so a call through this member pointer reaches the override of the actual detector.
    registry.Declare<Detector, Behaviour>("Detector")
        .Field("ignoreList", &Detector::ignoreList)
        .Field("enableTagFilter", &Detector::enableTagFilter)
        .Field("allowedTags", &Detector::allowedTags)
        .Op("Detect", &Detector::Detect);

    registry.Declare<RangeDetector, UpdateDetector>("RangeDetector")
        .Field("detectOnLayers", &RangeDetector::detectOnLayers)
        .Field("detectorRange", &RangeDetector::detectorRange)
        .Field("maxDetectionNumber", &RangeDetector::maxDetectionNumber);

    registry.Declare<TriggerDetector, UpdateDetector>("TriggerDetector");

    // The mode names are handed over just before the type whose detectionMode field uses them.
    // UpdateDetector itself follows the two types that name it as their base.
    registry.Enum<DetectionMode>("DetectionMode", kDetectionModeNames);
    registry.Declare<UpdateDetector, Detector>("UpdateDetector")
        .Field("detectionMode", &UpdateDetector::detectionMode)
        .Field("checkInterval", &UpdateDetector::checkInterval);
}

}  // namespace sky
