/*
 * Writes the game's frame rate and sync setting into Application's shared values.
 */
#include "flow/frame_policy.h"

#include "platform/core/time.h"

namespace sky {

void RequestGameFramePolicy() {
    Application::targetFrameRate() = kGameFrameRate;
    Application::vSyncCount() = 0;
}

}  // namespace sky
