#include "platform/backend/web/vibration_haptic_backend.h"

#include <emscripten.h>

namespace sky {
namespace {

// clang-format off
EM_JS(int, HasVibration, (), {
    return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0;
});

// A pulse, a pause and a second pulse; a second pulse of 0 ms is left out. Browsers refuse to
// vibrate (and say so on the console) until the player has touched the page; until then the
// haptic is quietly not played, as on a device without a motor.
EM_JS(void, Vibrate, (int first, int pause, int second), {
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) {
        return;
    }
    navigator.vibrate(second > 0 ? [first, pause, second] : first);
});
// clang-format on

}  // namespace

VibrationHapticBackend::VibrationHapticBackend() : supported_(HasVibration() != 0) {}

void VibrationHapticBackend::Play(HapticStyle style) {
    switch (style) {
        case HapticStyle::LightImpact:
            Vibrate(15, 0, 0);
            break;
        case HapticStyle::MediumImpact:
            Vibrate(30, 0, 0);
            break;
        case HapticStyle::RigidImpact:
            Vibrate(20, 0, 0);
            break;
        case HapticStyle::SoftImpact:
            Vibrate(45, 0, 0);
            break;
        case HapticStyle::Success:
            Vibrate(40, 60, 60);
            break;
    }
}

}  // namespace sky
