#pragma once
// Haptics through the browser's Vibration API (navigator.vibrate): supported where the browser
// has it (phones' browsers mostly; desktop browsers and iOS do not). Each style is one pulse, or
// two for success, of a length that matches how strong the style is meant to feel.
#include "platform/haptics/haptic_backend.h"

namespace sky {

class VibrationHapticBackend final : public HapticBackend {
public:
    VibrationHapticBackend();
    bool Supported() const override { return supported_; }
    void Play(HapticStyle style) override;

private:
    bool supported_;
};

}  // namespace sky
