/*
 * Opens a path once and does each later check, mode change and read on that same descriptor, so
 * they all concern one file. Control runs from open through the type and size checks to a read
 * loop that returns the collected bytes at end of input. A failed step throws a DataError under
 * the caller's label, with an empty JSON pointer because no JSON has been parsed yet.
 */
#include "platform/data/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/errors.h"

namespace sky {
namespace {

// Sole owner of a descriptor, closing it on return and on each throw. Copying is deleted because
// two owners would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Called once regular files, FIFOs and character devices are ruled out, so the last line covers
// whatever else remains.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    return "not a regular file";
}

[[noreturn]] void TooLarge(const std::string& label, std::size_t maxBytes) {
    throw DataError(label, "",
                    "larger than " + DescribeBytes(maxBytes) + ", the limit of a data file");
}

}  // namespace

// A larger unit is used only when it divides exactly, so no limit is rounded: 1572864 gives "1536
// KiB", 1536 gives "1536 bytes".
std::string DescribeBytes(std::size_t bytes) {
    constexpr std::size_t kKiB = 1024;
    if (bytes >= kKiB * kKiB && bytes % (kKiB * kKiB) == 0) {
        return std::to_string(bytes / (kKiB * kKiB)) + " MiB";
    }
    if (bytes >= kKiB && bytes % kKiB == 0) {
        return std::to_string(bytes / kKiB) + " KiB";
    }
    return std::to_string(bytes) + " bytes";
}

std::string ReadDataFile(const std::filesystem::path& file, const std::string& label,
                         std::size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO without a writer would otherwise wait for one for good.
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        throw DataError(label, "",
                        errno == ENOENT
                            ? std::string("no such file")
                            : "the file cannot be opened: " + std::string(std::strerror(errno)));
    }
    // The type of what was opened, not of what the path names a moment before or after.
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) {
        throw DataError(label, "", "the file cannot be read: " + std::string(std::strerror(errno)));
    }
    const bool regular = S_ISREG(status.st_mode);
    if (!regular && !S_ISFIFO(status.st_mode) && !S_ISCHR(status.st_mode)) {
        throw DataError(label, "", "is " + KindOf(status.st_mode) + ", not a data file");
    }
    // A file of exactly maxBytes passes.
    if (regular && static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        TooLarge(label, maxBytes);
    }
    // Back to blocking reads: otherwise a FIFO whose writer is still silent would fail with EAGAIN
    // instead of waiting.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        throw DataError(label, "", "the file cannot be read: " + std::string(std::strerror(errno)));
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count == 0) {
            return bytes;
        }
        if (count < 0) {
            // A signal arrived before any data, so nothing is lost by reading again.
            if (errno == EINTR) {
                continue;
            }
            throw DataError(label, "",
                            "the file cannot be read: " + std::string(std::strerror(errno)));
        }
        // A stream has no size to check first, and a regular file may have grown since.
        if (bytes.size() + static_cast<std::size_t>(count) > maxBytes) {
            TooLarge(label, maxBytes);
        }
        // Appended only after the limit check, so bytes never exceeds maxBytes.
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

}  // namespace sky
