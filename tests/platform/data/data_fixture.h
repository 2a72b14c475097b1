#pragma once
// A test fixture with its own asset database over tests/data/assets. The project settings it
// loads are put back to the defaults afterwards, for the tests that follow.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/core/project_settings.h"
#include "platform/data/assets.h"

namespace sky::test {

inline std::filesystem::path TestData() {
    return SKYHOOK_TEST_DATA;
}

class DataTest : public ::testing::Test {
protected:
    void TearDown() override { ProjectSettings::Reset(); }

    // The message of the DataError that building text throws, or "" when it builds.
    std::string BuildError(const std::string& text, const std::string& label = "level.json") {
        try {
            (void)assets.BuildFromText(text, label);
        } catch (const DataError& error) {
            return error.what();
        }
        return "";
    }
    // The same for text read as a whole level (Assets::BuildLevelFromText).
    std::string LevelError(const std::string& text, const std::string& label) {
        try {
            (void)assets.BuildLevelFromText(text, label);
        } catch (const DataError& error) {
            return error.what();
        }
        return "";
    }

    Assets assets{TestData() / "assets"};
};

}  // namespace sky::test
