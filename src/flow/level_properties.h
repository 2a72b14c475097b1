#pragma once
// A per-level property override, authored on the level loader. No kind of changeable property
// exists yet (LevelChangeProperties names no values), so the loader reads these and changes
// nothing.
#include <cstdint>
#include <string>

namespace sky {

enum class LevelChangeProperties : std::int32_t {};

struct LevelProperties {
    std::int32_t level = 0;
    bool perLevel = false;
    LevelChangeProperties changedProperties{};
    std::int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

}  // namespace sky
