#pragma once
// Reading data files as JSON. Every failure is a DataError naming the file (by its label):
// a file that cannot be read, or malformed JSON with the line and column of the fault.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sky {

[[nodiscard]] nlohmann::json ParseJson(std::string_view text, const std::string& label);
[[nodiscard]] nlohmann::json ReadJsonFile(const std::filesystem::path& file,
                                          const std::string& label);

// Appends "/key" to a JSON pointer, escaping '~' and '/' in the key as JSON pointers do.
void AppendJsonPointerToken(std::string& pointer, std::string_view key);

}  // namespace sky
