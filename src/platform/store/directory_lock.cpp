#include "platform/store/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace sky {

DirectoryLock::Outcome DirectoryLock::Acquire(const std::filesystem::path& directory,
                                              std::string& error) {
    Release();
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = std::error_code(errno, std::generic_category()).message();
        return Outcome::Unavailable;
    }
    // A flock belongs to this open of the directory, not to the process: a second store in the
    // same process is a second writer too.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        if (reason == EINTR) {
            continue;
        }
        ::close(fd);
        if (reason == EWOULDBLOCK) {
            return Outcome::HeldByOther;
        }
        error = std::error_code(reason, std::generic_category()).message();
        return Outcome::Unavailable;
    }
    fd_ = fd;
    return Outcome::Held;
}

void DirectoryLock::Release() {
    if (fd_ >= 0) {
        ::close(fd_);  // closing the only descriptor of this open releases the lock
        fd_ = -1;
    }
}

}  // namespace sky
