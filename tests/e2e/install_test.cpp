// The executable away from its build folder, laid out as `cmake --install` lays it out
// (bin/skyhook beside share/skyhook/): it plays from its own assets, and without them, or with
// SKYHOOK_ASSETS naming no folder, it stops with a plain message instead of reading bad data.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_skyhook.h"

namespace {

namespace fs = std::filesystem;

class InstalledRuns : public ::testing::Test {
protected:
    void SetUp() override {
        dir = sky::test::FreshTempDir(
            std::string("install-") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "prefix/bin");
        // A hard link where it can be made: the executable is large, and its path is all that
        // the search reads.
        std::error_code code;
        fs::create_hard_link(SKYHOOK_EXE, exe(), code);
        if (code) {
            fs::copy_file(SKYHOOK_EXE, exe());
        }
        fs::create_directories(dir / "prefix/share");
        fs::copy(SKYHOOK_ASSETS_DIR, dir / "prefix/share/skyhook", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path exe() const { return dir / "prefix/bin/skyhook"; }
    sky::test::RunResult Run(const std::string& environment, bool withErrors = true) const {
        // env's "-u" changes come before its assignments.
        return sky::test::RunProgram(
            exe(), "-u DISPLAY -u WAYLAND_DISPLAY " + environment + " SDL_VIDEODRIVER=offscreen",
            "--headless --skip-logo --frames 30 --trace - --data-dir " + (dir / "data").string(),
            withErrors);
    }

    fs::path dir;
};

TEST_F(InstalledRuns, AnInstalledCopyPlaysFromItsOwnAssets) {
    const sky::test::RunResult run = Run("-u SKYHOOK_ASSETS", false);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto loaded = sky::test::EventsNamed(sky::test::TraceEvents(run.output), "level_loaded");
    ASSERT_EQ(loaded.size(), 1u) << run.output;
    EXPECT_EQ(loaded[0]["template"], "levels/level01.json");
}

TEST_F(InstalledRuns, WithoutItsAssetsItSaysWhereItLooked) {
    fs::rename(dir / "prefix/share/skyhook", dir / "elsewhere");
    const sky::test::RunResult lost = Run("-u SKYHOOK_ASSETS");
    EXPECT_EQ(lost.exitCode, 1) << lost.output;
    EXPECT_NE(lost.output.find("cannot find the game's assets"), std::string::npos) << lost.output;
    EXPECT_NE(lost.output.find((dir / "prefix/share/skyhook").string()), std::string::npos)
        << lost.output;
    EXPECT_EQ(lost.output.find("bad data"), std::string::npos) << lost.output;

    // SKYHOOK_ASSETS shows it the way.
    const sky::test::RunResult found = Run("SKYHOOK_ASSETS=" + (dir / "elsewhere").string(), false);
    EXPECT_EQ(found.exitCode, 0) << found.output;
    EXPECT_EQ(sky::test::EventsNamed(sky::test::TraceEvents(found.output), "level_loaded").size(),
              1u);
}

TEST_F(InstalledRuns, ASkyhookAssetsThatIsNoFolderIsABadSetupNamedInTheMessage) {
    const std::string missing = (dir / "no-such-folder").string();
    for (const std::string& bad : {missing, exe().string()}) {
        SCOPED_TRACE(bad);
        const sky::test::RunResult run = Run("SKYHOOK_ASSETS=" + bad);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("skyhook: SKYHOOK_ASSETS names '" + bad +
                                  "', which is not a readable folder"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("level_loaded"), std::string::npos) << run.output;
    }
}

}  // namespace
