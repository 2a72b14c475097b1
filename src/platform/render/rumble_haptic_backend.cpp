/*
 * Keeps a list of open game controllers and plays haptic styles on them as rumble. The constructor
 * opens what is connected, HandleEvent then follows controllers coming and going, and Play sends
 * one pattern to each open controller. Additions to the list go through Open, which keeps a
 * controller from being listed twice.
 */
#include "platform/render/rumble_haptic_backend.h"

#include <algorithm>

namespace sky {
namespace {

// Clamping comes first because converting a float beyond the Uint16 range is undefined. A strength
// of 0.5 becomes 32767, as the fraction is cut off.
Uint16 Motor(float strength) {
    return static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
}

}  // namespace

RumbleHapticBackend::RumbleHapticBackend() {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) {
        return;
    }
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        Open(index);
    }
}

RumbleHapticBackend::~RumbleHapticBackend() {
    // Controllers are closed while the subsystem they belong to is still running.
    for (SDL_GameController* controller : controllers_) {
        SDL_GameControllerClose(controller);
    }
    // SDL counts subsystem starts, so the quit is sent only to match a start that succeeded.
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

// Light taps are short and high; impacts lean on the heavy motor; success is the longest.
RumblePattern RumbleHapticBackend::PatternFor(HapticStyle style) {
    switch (style) {
        case HapticStyle::LightImpact:
            return {0.15f, 0.35f, 40};
        case HapticStyle::MediumImpact:
            return {0.40f, 0.50f, 60};
        case HapticStyle::RigidImpact:
            return {0.30f, 0.90f, 35};
        case HapticStyle::SoftImpact:
            return {0.60f, 0.20f, 90};
        case HapticStyle::Success:
            return {0.50f, 0.70f, 160};
    }
    // A value outside the listed styles gets zero strength for zero time.
    return {0.0f, 0.0f, 0};
}

bool RumbleHapticBackend::Supported() const {
    return std::any_of(controllers_.begin(), controllers_.end(), [](SDL_GameController* c) {
        return SDL_GameControllerHasRumble(c) == SDL_TRUE;
    });
}

void RumbleHapticBackend::Play(HapticStyle style) {
    const RumblePattern pattern = PatternFor(style);
    for (SDL_GameController* controller : controllers_) {
        SDL_GameControllerRumble(controller, Motor(pattern.lowFrequency),
                                 Motor(pattern.highFrequency), pattern.milliseconds);
    }
}

void RumbleHapticBackend::HandleEvent(const SDL_Event& event) {
    // SDL gives a device index in the added event but an instance id in the removed one, so only
    // removal can search the open controllers by id.
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        Open(event.cdevice.which);
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        const auto gone = std::find_if(
            controllers_.begin(), controllers_.end(), [&](SDL_GameController* controller) {
                return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) ==
                       event.cdevice.which;
            });
        if (gone != controllers_.end()) {
            SDL_GameControllerClose(*gone);
            controllers_.erase(gone);
        }
    }
}

void RumbleHapticBackend::Open(int deviceIndex) {
    if (!started_ || SDL_IsGameController(deviceIndex) != SDL_TRUE) {
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        return;
    }
    // SDL reports controllers present at start-up again as added: open each only once.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    for (SDL_GameController* open : controllers_) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open)) == id) {
            // SDL counts opens of the same controller, so this close gives back only the extra
            // one.
            SDL_GameControllerClose(controller);
            return;
        }
    }
    controllers_.push_back(controller);
}

}  // namespace sky
