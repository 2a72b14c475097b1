#pragma once
// Haptics through game controller rumble (SDL). Supported while at least one connected
// controller can rumble; each style plays as a strength (low- and high-frequency motors) for a
// length of time on every such controller. The desktop window backend forwards SDL's controller
// device events here.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/haptics/haptic_backend.h"

namespace sky {

struct RumblePattern {
    float lowFrequency;   // 0..1
    float highFrequency;  // 0..1
    std::uint32_t milliseconds;
};

class RumbleHapticBackend final : public HapticBackend {
public:
    // Opens the controllers already connected.
    RumbleHapticBackend();
    ~RumbleHapticBackend() override;
    RumbleHapticBackend(const RumbleHapticBackend&) = delete;
    RumbleHapticBackend& operator=(const RumbleHapticBackend&) = delete;

    bool Supported() const override;
    void Play(HapticStyle style) override;
    // SDL_CONTROLLERDEVICEADDED / SDL_CONTROLLERDEVICEREMOVED.
    void HandleEvent(const SDL_Event& event);

    static RumblePattern PatternFor(HapticStyle style);

private:
    void Open(int deviceIndex);

    bool started_ = false;
    std::vector<SDL_GameController*> controllers_;
};

}  // namespace sky
