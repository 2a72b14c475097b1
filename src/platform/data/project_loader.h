#pragma once
// assets/project.json: the named layers (index = layer number, "" for an unnamed layer), the
// layer pairs that do not collide (every other pair does), the tags and the default fixed step.
//
//   {"layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "Ground"],
//    "ignoreCollisions": [["Bullet", "Bullet"]],
//    "tags": ["Untagged", "Player", "Hostage"],
//    "fixedDeltaTime": 0.02}
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/project_settings.h"

namespace sky {

// The settings the file describes, over the built-in defaults; DataError for anything it
// cannot use. "Untagged" is always a tag.
[[nodiscard]] ProjectSettings ReadProjectSettings(const nlohmann::json& value,
                                                  const std::string& label);

}  // namespace sky
