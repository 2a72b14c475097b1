#pragma once
// The backend of headless runs and tests: it supports every style and remembers what it was
// asked to play. It keeps the most recent kCapacity requests in a fixed ring, so a long run
// neither grows memory nor allocates per play; Total() still counts every request.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/haptics/haptic_backend.h"

namespace sky {

class RecordingHapticBackend final : public HapticBackend {
public:
    static constexpr std::size_t kCapacity = 256;

    bool Supported() const override { return true; }
    void Play(HapticStyle style) override;

    // The kept requests, oldest first.
    std::vector<HapticStyle> Played() const;
    std::size_t Total() const { return total_; }
    void Clear() { total_ = 0; }

private:
    std::array<HapticStyle, kCapacity> ring_{};
    std::size_t total_ = 0;  // the next request goes to ring_[total_ % kCapacity]
};

}  // namespace sky
