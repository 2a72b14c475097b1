#pragma once
// The settings file as the store writes it, and the test every file must pass before the store
// uses it:
// - at most 1 MiB, with no NUL byte, and still within 1 MiB as the store would write it back with
//   any 32-bit integers under the integer keys;
// - one JSON object (white space around it only), each key once;
// - each value a 32-bit integer, a finite number within float range, or a string (what SetInt,
//   SetFloat and SetString write);
// - under the keys the caller names as integer keys, a 32-bit integer only: the game's progress is
//   never read from a value it did not write.
// A file that fails is refused whole; none of its values is used.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sky {

inline constexpr std::size_t kMaxSettingsFileBytes = 1024 * 1024;

// Why `bytes` is not a settings file, or nothing when `values` now holds its object. The reason
// quotes no byte of the file except the name of an offending key when that name is short and
// plain, so that a log line never carries what a damaged file happens to hold.
std::optional<std::string> ParseSettings(std::string_view bytes,
                                         std::span<const std::string> integerKeys,
                                         nlohmann::json& values);

// The file's bytes for `values`: what every write puts on disk. Indented for the reader, or
// compact when the indented form would pass 1 MiB.
std::string FormatSettings(const nlohmann::json& values);

// Whether the file for `values` stays within 1 MiB whatever 32-bit integers are later stored
// under `integerKeys`: room for the game's progress is always kept, so storing it never fails
// for want of space.
bool FitsTheFile(const nlohmann::json& values, std::span<const std::string> integerKeys);

}  // namespace sky
