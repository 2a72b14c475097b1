#pragma once
// The kinds of haptic the game asks for.
#include <string_view>

namespace sky {

enum class HapticStyle { LightImpact, MediumImpact, RigidImpact, SoftImpact, Success };

// "light", "medium", "rigid", "soft" or "success": the `style` field of the `haptic` trace event.
std::string_view HapticStyleName(HapticStyle style);

}  // namespace sky
