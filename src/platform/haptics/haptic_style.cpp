/*
 * Turns a haptic style into the fixed lower-case word used in the trace.
 */
#include "platform/haptics/haptic_style.h"

namespace sky {

std::string_view HapticStyleName(HapticStyle style) {
    switch (style) {
        case HapticStyle::LightImpact:
            return "light";
        case HapticStyle::MediumImpact:
            return "medium";
        case HapticStyle::RigidImpact:
            return "rigid";
        case HapticStyle::SoftImpact:
            return "soft";
        case HapticStyle::Success:
            return "success";
    }
    // Reached only by a value that matches no enumerator, such as a cast integer.
    return "unknown";
}

}  // namespace sky
