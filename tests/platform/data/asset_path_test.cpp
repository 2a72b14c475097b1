// Where the executable finds its assets: SKYHOOK_ASSETS, then the installed layout beside the
// executable, then the build's assets while it runs from its build folder, else a clear error.
#include "platform/data/asset_path.h"

#include <gtest/gtest.h>

#include <fstream>
#include <utility>

namespace sky::test {
namespace {

namespace fs = std::filesystem;

// A machine in a folder: an installed tree, a build tree, a source tree's assets and a copy of
// the executable moved out of both.
class AssetRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a folder of its own name, so tests run side by side in separate processes
        // don't disturb each other.
        top = fs::temp_directory_path() /
              ("skyhook-asset-root-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that broke off before TearDown may have left.
        fs::remove_all(top);
        for (const char* exe : {"prefix/bin/skyhook", "build/skyhook", "moved/bin/skyhook"}) {
            Touch(top / exe);
        }
        // project.json is what marks a folder as the game's assets, so each of the three places
        // that can be found holds one.
        Touch(top / "prefix/share/skyhook/project.json");
        Touch(top / "source/assets/project.json");
        Touch(top / "mine/project.json");
    }
    void TearDown() override { fs::remove_all(top); }

    static void Touch(const fs::path& file) {
        // An output stream doesn't create missing folders, and would fail without a word.
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "{}";
    }
    // Describes a search on this machine. The build folder and its assets are filled in for every
    // executable, even the installed and moved ones, so whether they are used must depend on where
    // the executable lies.
    AssetRootSearch Search(const std::string& executable,
                           const std::string& overrideDir = "") const {
        AssetRootSearch search;
        search.overrideDir = overrideDir;
        // An empty name stays an empty path and stands for an executable whose place is unknown;
        // joined to top it would name a folder.
        search.executable = executable.empty() ? fs::path() : top / executable;
        // Counted from the executable's folder: prefix/bin/skyhook leads to prefix/share/skyhook.
        search.installRelative = "../share/skyhook";
        search.buildDir = top / "build";
        search.buildAssets = top / "source/assets";
        return search;
    }

    fs::path top;
};

TEST_F(AssetRootTest, TheAssetsAreLookedForInOrder) {
    struct Case {
        const char* what;
        std::string executable;
        std::string overrideDir;
        fs::path expected;  // relative to the machine's folder
    };
    // The first two rows have other assets available as well, so they show the override winning
    // and not just working.
    const Case cases[] = {
        {"SKYHOOK_ASSETS before everything", "prefix/bin/skyhook", "mine", "mine"},
        {"SKYHOOK_ASSETS for a build", "build/skyhook", "mine", "mine"},
        {"the installed layout", "prefix/bin/skyhook", "", "prefix/share/skyhook"},
        {"the build's assets from its build folder", "build/skyhook", "", "source/assets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty override must stay empty. Joined to top, it would become a real path and count
        // as set.
        const std::string overrideDir = c.overrideDir.empty() ? "" : (top / c.overrideDir).string();
        const AssetRoot found = FindAssetRoot(Search(c.executable, overrideDir));
        EXPECT_EQ(found.error, "");
        // Paths compare element by element, so a root still holding "bin/.." would differ from the
        // expected one.
        EXPECT_EQ(found.root, (top / c.expected).lexically_normal());
    }
}

TEST_F(AssetRootTest, TheInstalledLayoutWinsOverTheBuildTreeAndNeedsItsProjectFile) {
    // This executable lies inside the build folder and also has an installed layout beside it, so
    // both answers are possible and the order decides.
    Touch(top / "build/sub/bin/skyhook");
    Touch(top / "build/sub/share/skyhook/project.json");
    EXPECT_EQ(FindAssetRoot(Search("build/sub/bin/skyhook")).root, top / "build/sub/share/skyhook");

    // A share/skyhook without the project file is not the game's assets.
    fs::remove(top / "build/sub/share/skyhook/project.json");
    // The executable is two levels down in the build folder, which still counts as running from
    // it.
    EXPECT_EQ(FindAssetRoot(Search("build/sub/bin/skyhook")).root, top / "source/assets");
}

TEST_F(AssetRootTest, AMovedCopyNeverFallsBackOnTheSourceTree) {
    // source/assets exists and is named in the search, but the executable isn't under the build
    // folder, so it must not be used.
    const AssetRoot found = FindAssetRoot(Search("moved/bin/skyhook"));
    EXPECT_TRUE(found.root.empty());
    EXPECT_NE(found.error.find("cannot find the game's assets"), std::string::npos) << found.error;
    EXPECT_NE(found.error.find((top / "moved/share/skyhook").string()), std::string::npos)
        << found.error;
    // The search is case-sensitive, and has to be: the paths in the message contain this test's
    // name, which has "Source" with a capital.
    EXPECT_EQ(found.error.find("source"), std::string::npos) << found.error;
    EXPECT_NE(found.error.find("SKYHOOK_ASSETS"), std::string::npos) << found.error;
}

TEST_F(AssetRootTest, ABuildWithoutItsAssetsNamesEveryPlaceLookedAt) {
    fs::remove_all(top / "source");
    const AssetRoot found = FindAssetRoot(Search("build/skyhook"));
    EXPECT_TRUE(found.root.empty());
    // The installed layout for build/skyhook: one folder up from build, then share/skyhook.
    EXPECT_NE(found.error.find((top / "share/skyhook").string()), std::string::npos) << found.error;
    EXPECT_NE(found.error.find((top / "source/assets").string()), std::string::npos) << found.error;

    // With no executable path there is no folder to start from, and the search must still end in
    // an error and an empty root.
    const AssetRoot unknown = FindAssetRoot(Search(""));
    EXPECT_TRUE(unknown.root.empty());
    EXPECT_NE(unknown.error.find("cannot find the game's assets"), std::string::npos);
}

TEST_F(AssetRootTest, AWrongOverrideIsNamedAndNotPassedOver) {
    fs::create_directories(top / "empty");
    // A missing path, a file where a folder is needed, and a folder without the project file. The
    // first two share a message.
    const std::pair<fs::path, const char*> cases[] = {
        {top / "nowhere", "which is not a readable folder"},
        {top / "build/skyhook", "which is not a readable folder"},
        {top / "empty", "a folder without project.json"},
    };
    for (const auto& [bad, why] : cases) {
        SCOPED_TRACE(bad.string());
        // Everything else would be found: the override is not silently skipped.
        const AssetRoot found = FindAssetRoot(Search("prefix/bin/skyhook", bad.string()));
        EXPECT_TRUE(found.root.empty());
        // rfind with position 0 can match only at the start, so this asks whether the error begins
        // with the text, and leaves the rest of the message free.
        EXPECT_EQ(found.error.rfind("SKYHOOK_ASSETS names '" + bad.string() + "', " + why, 0), 0u)
            << found.error;
    }
}

}  // namespace
}  // namespace sky::test
