/*
 * Picks the settings directory by trying environment variables before the password database; it
 * only builds the path and creates nothing.
 */
#include "platform/store/data_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace sky {
namespace {

// A variable set to nothing counts as unset, so the next source is tried.
const char* NonEmptyVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::filesystem::path HomeDirectory() {
    if (const char* home = NonEmptyVariable("HOME")) {
        return home;
    }
    // Services and some containers run without HOME; the password database still knows it.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir) {
        return entry->pw_dir;
    }
    return {};
}

}  // namespace

std::filesystem::path DefaultDataDirectory() {
    if (const char* dataHome = NonEmptyVariable("XDG_DATA_HOME")) {
        std::filesystem::path path(dataHome);
        if (path.is_absolute()) {
            return path / "skyhook";
        }
    }
    std::filesystem::path home = HomeDirectory();
    // Without this check, appending to an empty path would give the relative
    // ".local/share/skyhook", which depends on the working directory.
    if (home.empty()) {
        return {};
    }
    return home / ".local" / "share" / "skyhook";
}

}  // namespace sky
