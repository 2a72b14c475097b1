// The worked example of docs/levels.md (tests/data/guide/first_level.json) loads with the
// shipped templates and is won as the guide says: Play, one drag up the screen, and the
// helicopter hovers over the hostage until the aim counter fills.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "support/run_skyhook.h"

namespace {

TEST(LevelGuide, TheWorkedExampleLoadsAndIsWonWithOneDrag) {
    const std::filesystem::path dir = sky::test::FreshTempDir("level-guide");
    const sky::test::RunResult run =
        sky::test::PlayGame({.dir = dir,
                             .script = sky::test::TapScript(10, "Canvas/StartUI/PlayButton") +
                                       sky::test::DragScript(40, 270, 830, 0, -700, 1),
                             .frames = 400,
                             .data = sky::test::TutorialSeenDataDir(dir),
                             .levels = std::filesystem::path(SKYHOOK_TEST_DATA) / "guide"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Events("error").empty()) << run.output;
    EXPECT_EQ(run.Count("hostage_collected"), 1u) << run.output;
    const nlohmann::json end = run.First("game_end");
    ASSERT_FALSE(end.is_null()) << run.output;
    EXPECT_EQ(end["win"], true);
}

}  // namespace
