/*
 * Checks which data directory is chosen for a given environment: an absolute XDG_DATA_HOME gets
 * skyhook appended, while an unset, empty or relative one falls back to .local/share under HOME.
 */
#include "platform/store/data_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace sky {
namespace {

// Sets or unsets an environment variable for the lifetime of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied, because the setenv or unsetenv below may invalidate the pointer getenv
            // returned.
            previous_ = old;
        }
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedVariable() {
        // No saved value means the variable was unset before, which differs from being empty, so
        // it is removed again.
        if (previous_) {
            ::setenv(name_, previous_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Not a copy: the name must outlive the object, as string literals do.
    const char* name_;
    std::optional<std::string> previous_;
};

struct DirectoryCase {
    const char* dataHome;  // null: unset
    const char* expected;
};

class DefaultDataDirectoryTest : public ::testing::TestWithParam<DirectoryCase> {};

TEST_P(DefaultDataDirectoryTest, FollowsTheXdgRules) {
    // Pinned so that the expected fallback paths do not depend on the user running the tests.
    ScopedVariable home("HOME", "/home/pilot");
    ScopedVariable dataHome("XDG_DATA_HOME", GetParam().dataHome);
    EXPECT_EQ(DefaultDataDirectory(), std::filesystem::path(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    DataDirectory, DefaultDataDirectoryTest,
    ::testing::Values(DirectoryCase{"/data", "/data/skyhook"},
                      DirectoryCase{nullptr, "/home/pilot/.local/share/skyhook"},
                      DirectoryCase{"", "/home/pilot/.local/share/skyhook"},
                      DirectoryCase{"relative/data", "/home/pilot/.local/share/skyhook"}));

}  // namespace
}  // namespace sky
