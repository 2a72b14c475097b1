#pragma once
// Where a sound in the world sits between the speakers: its point's place across the screen
// of the main camera, from -1 at the left edge to 1 at the right (clamped beyond them), 0 when
// there is no camera or the point is behind it.
#include "platform/core/types.h"

namespace sky {

float ScreenPan(const Vector3& world);

}  // namespace sky
