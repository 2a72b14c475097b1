#include "ai/detection/register_types.h"

#include "ai/blackboard/blackboard_kind.h"
#include "ai/detection/detector.h"
#include "ai/detection/range_detector.h"
#include "ai/detection/trigger_detector.h"
#include "ai/detection/update_detector.h"
#include "ai/tree/node_kind.h"
#include "platform/core/errors.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/data/type_registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/transform.h"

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
    registry.Enum<DetectionMode>("DetectionMode", kDetectionModeNames);
    registry.Declare<UpdateDetector, Detector>("UpdateDetector")
        .Field("detectionMode", &UpdateDetector::detectionMode)
        .Field("checkInterval", &UpdateDetector::checkInterval);
    registry.Declare<TriggerDetector, UpdateDetector>("TriggerDetector");
    registry.Declare<RangeDetector, UpdateDetector>("RangeDetector")
        .Field("detectOnLayers", &RangeDetector::detectOnLayers)
        .Field("detectorRange", &RangeDetector::detectorRange)
        .Field("maxDetectionNumber", &RangeDetector::maxDetectionNumber);
    registry.Declare<Detector, Behaviour>("Detector")
        .Field("ignoreList", &Detector::ignoreList)
        .Field("enableTagFilter", &Detector::enableTagFilter)
        .Field("allowedTags", &Detector::allowedTags)
        .Op("Detect", &Detector::Detect);
}

}  // namespace sky
