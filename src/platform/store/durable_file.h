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

// Reads a whole regular file of at most `maxBytes`. The file is opened without blocking and its
// type is checked on the opened descriptor, so a FIFO or a device in its place neither hangs
// the caller nor is read; nothing is written, moved or created.
struct FileRead {
    enum class Outcome {
        Read,        // `bytes` holds the whole file
        Missing,     // there is no such file
        NotRegular,  // a directory, FIFO, device or socket stands in its place
        TooLarge,    // more than maxBytes
        Failed,      // it cannot be opened or read (permissions, an I/O error)
    };
    Outcome outcome = Outcome::Read;
    std::string error;  // for NotRegular and Failed: what was found, in words without the path
    std::string bytes;
};

FileRead ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes);

// Replaces `file` with `bytes` through a temporary file in the same directory: write, flush,
// fsync, rename over the target, fsync the directory. The temporary file (`<file>.tmp-XXXXXX`)
// is created exclusively under a fresh name, so two writers never share one and nothing already
// under such a name (a directory, a FIFO) is opened. The new file keeps the permission bits of
// the one it replaces. On failure the old file is untouched and the temporary file is removed.
FileResult WriteFileDurably(const std::filesystem::path& file, std::string_view bytes);

// Removes the temporary files that writes of `file` cut short by a crash left behind. Only for
// the one writer of `file`: another one's write under way would lose its temporary file.
// Returns how many were removed.
int RemoveStrayTemporaries(const std::filesystem::path& file);

// Renames `file` to the first free `<file><suffix><n>` (n from 1) without ever replacing an
// existing file. On success `movedTo` names the new path.
struct MoveAsideResult : FileResult {
    std::filesystem::path movedTo;
};

MoveAsideResult MoveAside(const std::filesystem::path& file, std::string_view suffix);

}  // namespace sky
