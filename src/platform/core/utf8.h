#pragma once
// Text handed to people and to JSON must be valid UTF-8; file names, settings files and data
// from outside may not be. The log and the error messages of the command line pass their text
// through ValidUtf8, and the trace writer dumps its lines with the same replacement.
#include <string>
#include <string_view>

namespace sky {

[[nodiscard]] bool IsValidUtf8(std::string_view text);

// The text with every byte that does not belong to a well-formed UTF-8 sequence replaced by
// U+FFFD; valid text comes back unchanged.
[[nodiscard]] std::string ValidUtf8(std::string_view text);

}  // namespace sky
