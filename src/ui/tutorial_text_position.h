#pragma once
// Where a tutorial page puts its text inside the text box: always centred across, and at the
// bottom, on the middle line or at the top.
#include <cstdint>

namespace sky {

enum class TutorialTextPosition : std::int32_t {
    Bottom = 0,
    Mid = 1,
    Top = 2,
};

}  // namespace sky
