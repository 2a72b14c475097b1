#include "platform/store/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <random>
#include <system_error>
#include <utility>

namespace sky {
namespace {

constexpr const char* kTemporarySuffix = ".tmp-";

std::string Reason(const std::string& step, int error) {
    return step + ": " + std::error_code(error, std::generic_category()).message();
}

std::string Describe(const char* step, const std::filesystem::path& path, int error) {
    return Reason(std::string(step) + " " + path.string(), error);
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "something";
}

// Closes a descriptor on every path out of a function; close errors matter only where the
// caller checks them itself through Release.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

std::filesystem::path DirectoryOf(const std::filesystem::path& file) {
    std::filesystem::path directory = file.parent_path();
    return directory.empty() ? std::filesystem::path(".") : directory;
}

// A rename is durable only once the directory entry itself reaches the disk.
FileResult SyncDirectory(const std::filesystem::path& directory) {
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) {
        return {false, Describe("cannot open directory", directory, errno)};
    }
    if (::fsync(fd.get()) != 0) {
        return {false, Describe("cannot sync directory", directory, errno)};
    }
    return {};
}

FileResult WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return {false, Describe("cannot write", path, errno)};
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return {};
}

// Six letters or digits that no other writer, in this process or another, is using right now: the
// exclusive create below settles the rare collision.
std::string FreshLetters() {
    static std::atomic<std::uint64_t> counter{std::random_device{}()};
    std::uint64_t bits =
        counter.fetch_add(0x9e3779b97f4a7c15ull) ^ (static_cast<std::uint64_t>(::getpid()) << 20);
    constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string letters;
    for (int i = 0; i < 6; ++i) {
        letters += kAlphabet[bits % kAlphabet.size()];
        bits /= kAlphabet.size();
    }
    return letters;
}

// Creates a temporary file under a name no other writer uses (`<file>.tmp-XXXXXX`, created
// exclusively, so whatever already stands under a name is never opened), writes and syncs it.
// On success `temporary` names it; on failure nothing is left behind.
FileResult WriteTemporary(const std::filesystem::path& file, std::string_view bytes,
                          std::filesystem::path& temporary) {
    constexpr int kAttempts = 100;
    std::string name;
    int fdNumber = -1;
    for (int attempt = 0; attempt < kAttempts && fdNumber < 0; ++attempt) {
        name = file.string() + kTemporarySuffix + FreshLetters();
        // 644 within the umask, as a plain create gives; replaced below by the old file's bits.
        fdNumber = ::open(name.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
        if (fdNumber < 0 && errno != EEXIST) {
            break;
        }
    }
    FileDescriptor fd(fdNumber);
    if (fd.get() < 0) {
        return {false, Describe("cannot create", name, errno)};
    }
    temporary = name;
    // The permission bits of the file it replaces (a private 600 file stays private), set
    // before any byte is written.
    FileResult result;
    struct stat existing;
    if (::stat(file.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
        ::fchmod(fd.get(), existing.st_mode & 0777) != 0) {
        result = {false, Describe("cannot set the permissions of", temporary, errno)};
    } else {
        result = WriteAll(fd.get(), bytes, temporary);
    }
    if (result.ok && ::fsync(fd.get()) != 0) {
        result = {false, Describe("cannot sync", temporary, errno)};
    }
    // Some file systems report a failed write-back only at close.
    if (result.ok && ::close(fd.Release()) != 0) {
        result = {false, Describe("cannot close", temporary, errno)};
    }
    if (!result.ok) {
        ::unlink(temporary.c_str());
    }
    return result;
}

}  // namespace

FileRead ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes) {
    FileRead result;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for good.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        result.outcome = errno == ENOENT ? FileRead::Outcome::Missing : FileRead::Outcome::Failed;
        result.error = Reason("cannot be opened", errno);
        return result;
    }
    // The type of what was opened, not of what a path names a moment before or after.
    struct stat status;
    if (::fstat(fd.get(), &status) != 0) {
        result.outcome = FileRead::Outcome::Failed;
        result.error = Reason("cannot be examined", errno);
        return result;
    }
    if (!S_ISREG(status.st_mode)) {
        result.outcome = FileRead::Outcome::NotRegular;
        result.error = std::string("is ") + KindOf(status.st_mode) + ", not a regular file";
        return result;
    }
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        result.outcome = FileRead::Outcome::TooLarge;
        return result;
    }
    // Reads of a regular file wait for the disk as they should.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        result.outcome = FileRead::Outcome::Failed;
        result.error = Reason("cannot be read", errno);
        return result;
    }
    char buffer[4096];
    for (;;) {
        ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count == 0) {
            return result;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.outcome = FileRead::Outcome::Failed;
            result.error = Reason("cannot be read", errno);
            result.bytes.clear();
            return result;
        }
        // The size checked above may have grown since.
        if (result.bytes.size() + static_cast<std::size_t>(count) > maxBytes) {
            result.outcome = FileRead::Outcome::TooLarge;
            result.bytes.clear();
            return result;
        }
        result.bytes.append(buffer, static_cast<size_t>(count));
    }
}

FileResult WriteFileDurably(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::path temporary;
    FileResult result = WriteTemporary(file, bytes, temporary);
    if (!result.ok) {
        return result;
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        result = {false, Describe("cannot replace", file, errno)};
        ::unlink(temporary.c_str());
        return result;
    }
    return SyncDirectory(DirectoryOf(file));
}

int RemoveStrayTemporaries(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + kTemporarySuffix;
    std::error_code error;
    std::filesystem::directory_iterator entries(DirectoryOf(file), error);
    int removed = 0;
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::path& path = entries->path();
        const std::string name = path.filename().string();
        // Only what a write of this file could have left: a regular file under its pattern.
        struct stat status;
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
            ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            ::unlink(path.c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

MoveAsideResult MoveAside(const std::filesystem::path& file, std::string_view suffix) {
    // link() fails when the target exists, so an earlier aside file is never replaced. Where
    // hard links are not possible (a directory in the file's place, some file systems), fall
    // back to a rename after checking that the name is free.
    constexpr int kMaximumAttempts = 100000;
    for (int n = 1; n <= kMaximumAttempts; ++n) {
        std::filesystem::path candidate = file;
        candidate += std::string(suffix) + std::to_string(n);
        if (::link(file.c_str(), candidate.c_str()) == 0) {
            if (::unlink(file.c_str()) != 0) {
                int error = errno;
                ::unlink(candidate.c_str());
                return {{false, Describe("cannot remove", file, error)}, {}};
            }
        } else if (errno == EEXIST) {
            continue;
        } else {
            struct stat existing;
            if (::lstat(candidate.c_str(), &existing) == 0) {
                continue;
            }
            if (::rename(file.c_str(), candidate.c_str()) != 0) {
                return {{false, Describe("cannot move aside", file, errno)}, {}};
            }
        }
        // The move has happened; if its directory entry is lost to a power cut, the file simply
        // comes back under its old name and is set aside again.
        SyncDirectory(DirectoryOf(file));
        MoveAsideResult result;
        result.movedTo = candidate;
        return result;
    }
    return {{false, "no free name to move " + file.string() + " aside"}, {}};
}

}  // namespace sky
