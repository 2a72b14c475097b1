/*
 * Creates a uniquely named folder under the system's temporary directory and deletes it with its
 * contents on destruction.
 */
#include "app/demo_store.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/store/settings_store.h"

namespace sky::app {

std::filesystem::path DemoStore::Make(std::string& error) {
    std::error_code code;
    const std::filesystem::path base = std::filesystem::temp_directory_path(code);
    if (code) {
        error = code.message();
        return {};
    }
    std::string pattern = (base / "skyhook-autopilot-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable buffer ending in NUL.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkdtemp makes the folder with a name of its own, readable by this user alone.
    if (::mkdtemp(name.data()) == nullptr) {
        error = std::strerror(errno);
        return {};
    }
    folder_ = std::filesystem::path(name.data());
    return folder_;
}

DemoStore::~DemoStore() {
    // An empty folder_ means Make did not succeed, so there is nothing to delete. The settings
    // store is closed before its folder goes.
    if (!folder_.empty()) {
        SettingsStore::Shared().Close();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

}  // namespace sky::app
