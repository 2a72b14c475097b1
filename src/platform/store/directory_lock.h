#pragma once
// One game per data directory: an advisory lock (flock) held on the directory itself for as
// long as a store writes into it. The lock goes with the process, so a game that crashes or is
// killed never leaves a stale lock behind, and nothing extra is written to the directory.
#include <filesystem>
#include <string>

namespace sky {

class DirectoryLock {
public:
    enum class Outcome {
        Held,         // this lock owns the directory
        HeldByOther,  // another open of the directory, in this process or another, holds it
        Unavailable,  // the directory cannot be locked (no read permission, no lock support)
    };

    DirectoryLock() = default;
    ~DirectoryLock() { Release(); }
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    // Tries once, without waiting; releases whatever this lock held before. For Unavailable,
    // `error` says why in words a log line can carry.
    Outcome Acquire(const std::filesystem::path& directory, std::string& error);
    void Release();
    bool IsHeld() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace sky
