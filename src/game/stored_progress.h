#pragma once
// The progress the game keeps in the settings store, each a whole number within 32 bits. The
// store is opened with these keys as its integer keys, so a file holding anything else under
// them is refused (kept aside and reported) instead of being read as the default and then
// written over.
#include <array>
#include <string_view>

namespace sky {

inline constexpr std::string_view kLevelKey = "Level";        // levels completed
inline constexpr std::string_view kMoneyKey = "Money";        // the money balance
inline constexpr std::string_view kTutorialKey = "Tutorial";  // present once the tutorial ran

inline constexpr std::array<std::string_view, 3> kStoredProgressKeys = {kLevelKey, kMoneyKey,
                                                                        kTutorialKey};

}  // namespace sky
