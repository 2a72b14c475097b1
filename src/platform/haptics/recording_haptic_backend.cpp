/*
 * Stores played styles in a ring indexed by the running total, and reads them back in order.
 */
#include "platform/haptics/recording_haptic_backend.h"

#include <algorithm>

namespace sky {

void RecordingHapticBackend::Play(HapticStyle style) {
    ring_[total_ % kCapacity] = style;
    ++total_;
}

std::vector<HapticStyle> RecordingHapticBackend::Played() const {
    std::size_t kept = std::min(total_, kCapacity);
    std::vector<HapticStyle> played;
    played.reserve(kept);
    // After 300 requests kept is 256, so i runs from 44 to 299 and the last 44 come from slots 0
    // to 43.
    for (std::size_t i = total_ - kept; i < total_; ++i) {
        played.push_back(ring_[i % kCapacity]);
    }
    return played;
}

}  // namespace sky
