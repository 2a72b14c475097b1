#pragma once
// Reading animator controllers from JSON (assets/anim/*.json). The format, by example:
//
//   {"parameters": [{"name": "isMove", "kind": "bool", "default": false},
//                   {"name": "Fire", "kind": "trigger"}],
//    "clips": [{"name": "Walk", "loop": true, "length": 0.8,
//               "curves": [{"path": "Body/LegL", "property": "localRotation",
//                           "keys": [{"time": 0, "value": [25, 0, 0]}, ...]}]}],
//    "states": [{"name": "Walk", "clip": "Walk", "speed": 1, "hooks": ["SomeComponent"]}],
//    "defaultState": "Idle",
//    "transitions": [{"from": "Idle", "to": "Walk", "duration": 0.15,
//                     "conditions": [{"param": "isMove", "equals": true}],
//                     "hasExitTime": false, "exitTime": 1, "canTransitionToSelf": false}]}
//
// Parameter kinds: bool, trigger, float, int. Properties: localPosition, localRotation (Euler
// degrees), localScale. Conditions: a trigger names only its parameter; a bool takes "equals"
// true or false; a float "greater" or "less"; an int "greater", "less", "equals" or
// "notEquals". "from" may be "Any". Keys beginning with '_' are notes and ignored; any other
// unknown key is an error, so that a misspelt key is not silently dropped.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/anim/animator_controller.h"

namespace sky {

// Builds a controller from a parsed document. Throws DataError naming `file` and the JSON
// pointer of the bad value.
[[nodiscard]] std::unique_ptr<AnimatorController> ParseAnimatorController(
    const nlohmann::json& document, const std::string& file);

// The controller at a path inside the assets folder ("anim/soldier.json"), read once per run
// and kept; later calls return the same controller. Absolute paths and paths with ".." are
// refused. Throws DataError when the file is missing or bad (nothing is kept then).
const AnimatorController& LoadAnimatorController(const std::string& assetPath);

}  // namespace sky
