#pragma once
// File operations that survive a crash or a power cut at any moment: a file is either its old
// bytes or its new bytes, never a mix, and a file set aside never replaces another one.
#include <filesystem>
#include <string>
#include <string_view>

namespace sky {

// The outcome of a file operation; on failure, `error` says what went wrong in words a log
// line can carry.
struct FileResult {
    bool ok = true;
    std::string error;
};

// Reads the whole file. `missing` is set (and ok stays true) when there is no such file.
struct FileRead : FileResult {
    bool missing = false;
    std::string bytes;
};

FileRead ReadWholeFile(const std::filesystem::path& file);

// Replaces `file` with `bytes` through a temporary file in the same directory: write, flush,
// fsync, rename over the target, fsync the directory. On failure the old file is untouched and
// the temporary file is removed.
FileResult WriteFileDurably(const std::filesystem::path& file, std::string_view bytes);

// Renames `file` to the first free `<file><suffix><n>` (n from 1) without ever replacing an
// existing file. On success `movedTo` names the new path.
struct MoveAsideResult : FileResult {
    std::filesystem::path movedTo;
};

MoveAsideResult MoveAside(const std::filesystem::path& file, std::string_view suffix);

}  // namespace sky
