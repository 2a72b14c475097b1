#pragma once
// Reading data files as JSON. Every failure is a DataError naming the file (by its label):
// a file that cannot be read, or malformed JSON with the line and column of the fault. A NUL
// byte anywhere is malformed too: the JSON reader would end the text there and silently ignore
// whatever follows. So is a key given twice in one object, which would silently keep the last.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sky {

[[nodiscard]] nlohmann::json ParseJson(std::string_view text, const std::string& label);
// Parses like nlohmann::json::parse (and throws as it does); the JSON pointer of the first key
// given twice in one object, if any, is put in `repeated`.
[[nodiscard]] nlohmann::json ParseUniqueKeys(std::string_view text,
                                             std::optional<std::string>& repeated);
// Reads the file through ReadDataFile (its size limit, the kinds of file it refuses).
[[nodiscard]] nlohmann::json ReadJsonFile(const std::filesystem::path& file,
                                          const std::string& label);

// Where a line and column lie in a text, both counted from 1 (the column in bytes).
struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
};
[[nodiscard]] TextPosition PositionInText(std::string_view text, std::size_t offset);

// The offset of the first '[' or '{' of a JSON text that opens a list or object nested more
// than maxDepth deep (the outermost value is depth 1), or nothing. Readers that copy or write
// out whole values recurse once a level, so values from outside are capped before parsing.
[[nodiscard]] std::optional<std::size_t> FindNestingDeeperThan(std::string_view text, int maxDepth);

// Appends "/key" to a JSON pointer, escaping '~' and '/' in the key as JSON pointers do.
void AppendJsonPointerToken(std::string& pointer, std::string_view key);

}  // namespace sky
