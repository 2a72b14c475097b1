#pragma once
// The haptic service the game calls. It holds one backend and the global on/off switch: the
// switch is on at every start and never stored. A request while the switch is off, or on a
// backend without support, plays nothing and leaves no trace; a played one is traced as
// `haptic {style}`. Playing allocates nothing unless the trace is on. Like the rest of the
// frame loop it is used from one thread.
#include <memory>

#include "platform/haptics/haptic_backend.h"
#include "platform/haptics/recording_haptic_backend.h"

namespace sky {

class Haptics {
public:
    // Start-up state: a fresh recording backend and the switch on. Called once at start-up
    // (before a device backend is installed) and by tests.
    static void Reset();
    // Takes ownership; a null backend means a device without haptics.
    static void SetBackend(std::unique_ptr<HapticBackend> backend);
    static HapticBackend& Backend();
    // The installed backend when it is the recording one (headless runs and tests), else null.
    static RecordingHapticBackend* Recording();

    static bool IsSupported();
    static void Play(HapticStyle style);

    static void SetEnabled(bool enabled);
    static bool IsEnabled();
};

}  // namespace sky
