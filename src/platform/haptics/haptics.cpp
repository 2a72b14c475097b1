/*
 * Keeps one process-wide state, a backend and a switch, and routes every haptic request through
 * it. Play checks the switch and the backend's support first, then plays, then traces.
 */
#include "platform/haptics/haptics.h"

#include "platform/core/trace.h"

namespace sky {
namespace {

struct HapticsState {
    std::unique_ptr<HapticBackend> backend = std::make_unique<RecordingHapticBackend>();
    bool enabled = true;
};

HapticsState& State() {
    static HapticsState state;
    return state;
}

}  // namespace

void Haptics::Reset() {
    // Destroys the installed backend, so references from Backend() and pointers from Recording()
    // end here.
    State() = HapticsState{};
}

void Haptics::SetBackend(std::unique_ptr<HapticBackend> backend) {
    // Null is replaced by a silent backend, which lets the other methods dereference the pointer
    // without a check.
    State().backend = backend ? std::move(backend) : std::make_unique<NoHapticBackend>();
}

HapticBackend& Haptics::Backend() {
    return *State().backend;
}

RecordingHapticBackend* Haptics::Recording() {
    return dynamic_cast<RecordingHapticBackend*>(State().backend.get());
}

bool Haptics::IsSupported() {
    return State().backend->Supported();
}

void Haptics::Play(HapticStyle style) {
    HapticsState& state = State();
    if (!state.enabled || !state.backend->Supported()) {
        return;
    }
    state.backend->Play(style);
    if (Trace::On()) {
        Trace::Emit("haptic", {{"style", HapticStyleName(style)}});
    }
}

void Haptics::SetEnabled(bool enabled) {
    State().enabled = enabled;
}

bool Haptics::IsEnabled() {
    return State().enabled;
}

}  // namespace sky
