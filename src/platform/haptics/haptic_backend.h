#pragma once
// What plays a haptic on a device. The service (haptics.h) applies the global switch and the
// trace; a backend only answers whether it can play and plays. A backend that needs a platform
// library (controller rumble over SDL) lives with the platform code that knows that library and
// is installed through Haptics::SetBackend, so this folder stays free of it.
#include "platform/haptics/haptic_style.h"

namespace sky {

class HapticBackend {
public:
    virtual ~HapticBackend() = default;
    virtual bool Supported() const = 0;
    // Called only when Supported() is true. Must not allocate: it runs on gameplay paths.
    virtual void Play(HapticStyle style) = 0;
};

// A device without haptics.
class NoHapticBackend final : public HapticBackend {
public:
    bool Supported() const override { return false; }
    void Play(HapticStyle) override {}
};

}  // namespace sky
