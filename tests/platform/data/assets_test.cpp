#include "platform/data/assets.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "data_fixture.h"
#include "data_test_types.h"
#include "platform/data/asset_path.h"
#include "platform/data/project_loader.h"
#include "platform/scene/world.h"
#include "support/run_skyhook.h"

namespace sky::test {
namespace {

TEST_F(DataTest, ATemplateIsLoadedOnceAndKept) {
    const GameObject& first = assets.LoadTemplate("templates/turret.json");
    const std::size_t loaded = assets.loadedCount();
    EXPECT_EQ(loaded, 2u);  // the turret and the barrel it nests
    EXPECT_EQ(&assets.LoadTemplate("templates/./turret.json"), &first);
    EXPECT_EQ(assets.loadedCount(), loaded);
    EXPECT_TRUE(first.isTemplate());
    EXPECT_EQ(assets.LoadTemplateRef("templates/turret.json").path(), "templates/turret.json");
}

TEST_F(DataTest, AFailedLoadKeepsNothingItRead) {
    const std::string message = BuildError(R"({"children": [
        {"template": "templates/turret.json"},
        {"components": [{"type": "Gun", "fireDelay": "soon"}]}]})");
    EXPECT_EQ(message, "level.json: /children/1/components/0/fireDelay: expected a number");
    EXPECT_EQ(assets.loadedCount(), 0u);
    // Templates loaded before the failed load stay.
    assets.LoadTemplate("templates/barrel.json");
    EXPECT_NE(BuildError(R"({"template": "templates/cycle_a.json"})"), "");
    EXPECT_EQ(assets.loadedCount(), 1u);
}

TEST_F(DataTest, ForgottenTemplatesReadAsEmpty) {
    const TemplateRef ref = assets.LoadTemplateRef("templates/barrel.json");
    assets.Clear();
    EXPECT_FALSE(ref);
    EXPECT_THROW((void)*ref, MissingReferenceError);
}

TEST(AssetPathTest, PathsStayInsideTheAssetsFolder) {
    const std::filesystem::path root = "/data/assets";
    const AssetPath plain = ResolveAssetPath(root, "templates/./enemy.json");
    EXPECT_EQ(plain.normal, "templates/enemy.json");
    EXPECT_EQ(plain.file, root / "templates/enemy.json");
    EXPECT_EQ(ResolveAssetPath(root, "templates/../levels/a.json").normal, "levels/a.json");
    for (const char* refused : {"/etc/passwd", "../secret.json", "templates/../../secret.json",
                                "templates/..", "", ".", "a\\..\\..\\b.json"}) {
        const AssetPath resolved = ResolveAssetPath(root, refused);
        EXPECT_TRUE(resolved.file.empty()) << refused;
        EXPECT_FALSE(resolved.error.empty()) << refused;
    }
    EXPECT_TRUE(ResolveAssetPath(root, std::string_view("a.json\0../x", 11)).file.empty());
}

TEST_F(DataTest, TheProjectFileNamesLayersTagsCollisionsAndTheFixedStep) {
    assets.LoadProject();
    const ProjectSettings& settings = ProjectSettings::Get();
    EXPECT_EQ(settings.NameToLayer("Ground"), 8);
    EXPECT_EQ(settings.LayerToName(3), "");
    EXPECT_TRUE(settings.IsTag("Hostage"));
    EXPECT_TRUE(settings.IsTag("Untagged"));
    EXPECT_FALSE(settings.IsTag("MainCamera"));
    EXPECT_FALSE(settings.LayersCollide(10, 10));
    EXPECT_TRUE(settings.LayersCollide(9, 10));
    EXPECT_FLOAT_EQ(settings.defaultFixedDeltaTime, 0.025f);
}

TEST(ProjectLoaderTest, ABadProjectFileNamesThePlace) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"layers": ["Default", "Ground", "Ground"]})",
         "project.json: /layers/2: layer \"Ground\" is named twice"},
        {R"({"layers": ["Default"], "ignoreCollisions": [["Default", "Wall"]]})",
         "project.json: /ignoreCollisions/0/1: unknown layer \"Wall\""},
        {R"({"tags": ["Player", "Player"]})",
         "project.json: /tags/1: tag \"Player\" is listed twice"},
        {R"({"fixedDeltaTime": 0})",
         "project.json: /fixedDeltaTime: the fixed step must be more than 0 seconds"},
        {R"({"layer": []})", "project.json: /layer: unknown key \"layer\""},
    };
    for (const auto& [text, message] : cases) {
        try {
            (void)ReadProjectSettings(nlohmann::json::parse(text), "project.json");
            ADD_FAILURE() << text;
        } catch (const DataError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

TEST_F(DataTest, ScenesAreBuiltInTheOrderOfTheOrderFile) {
    World world;
    assets.RegisterJsonScenes(world);
    world.LoadScene(0);
    ASSERT_EQ(world.rootCount(), 1u);
    EXPECT_EQ(world.root(0).name(), "Intro");
    world.LoadScene(1);
    EXPECT_EQ(world.activeSceneName(), "main");
    ASSERT_EQ(world.rootCount(), 1u);
    EXPECT_NE(world.Find("Main/Spot"), nullptr);
    // A scene outside the build order can still be opened by name.
    world.LoadScene("extra");
    EXPECT_EQ(world.root(0).name(), "Extra");
    EXPECT_EQ(world.activeSceneBuildIndex(), -1);
}

TEST_F(DataTest, AScenesNameCannotLeadElsewhere) {
    World world;
    EXPECT_THROW(assets.InstantiateScene(world, "../levels/level01"), DataError);
    EXPECT_THROW(assets.InstantiateScene(world, "missing"), DataError);
}

TEST_F(DataTest, ALevelFolderGivesItsJsonFilesInNameOrder) {
    const std::vector<TemplateRef> levels = assets.LoadLevelDirectory(TestData() / "levels");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0]->name(), "First");
    EXPECT_EQ(levels[1]->name(), "Second");
    // Its levels nest the templates of the assets folder.
    EXPECT_NE(levels[1]->Find("Barrel")->GetComponent<Gun>(), nullptr);
    EXPECT_THROW(assets.LoadLevelDirectory(TestData() / "no_such_folder"), DataError);
    EXPECT_THROW(assets.LoadLevelDirectory(TestData() / "assets" / "scenes" / "none"), DataError);
}

TEST_F(DataTest, ALevelFolderEntryThatIsNoFileIsReportedNotSkipped) {
    const std::pair<const char*, std::string> cases[] = {
        {"directory", "is a directory, not a level file"},
        {"fifo", "is a FIFO, not a level file"},
        {"broken link", "a broken link, not a level file"},
    };
    for (const auto& [kind, message] : cases) {
        SCOPED_TRACE(kind);
        const std::filesystem::path dir = FreshTempDir("level-folder");
        std::filesystem::copy_file(TestData() / "levels" / "a_first.json", dir / "a.json");
        const std::filesystem::path entry = dir / "b.json";
        if (std::string(kind) == "directory") {
            std::filesystem::create_directory(entry);
        } else if (std::string(kind) == "fifo") {
            ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0);
        } else {
            std::filesystem::create_symlink(dir / "gone.json", entry);
        }
        try {
            (void)assets.LoadLevelDirectory(dir);
            ADD_FAILURE() << "no error";
        } catch (const DataError& error) {
            EXPECT_EQ(error.what(), entry.generic_string() + ": " + message);
        }
    }
}

}  // namespace
}  // namespace sky::test
