/*
 * Drives Assets from files to live objects: templates are loaded by key and cached, project
 * settings are read, scenes and level folders are built, and templates are reloaded after their
 * files change. The DataTest cases share the fixture's database over the test assets, while the
 * AssetsReloadTest cases write a small root of their own so that they can edit files between
 * loads. Failures are checked twice, by the message of the DataError and by what stays cached,
 * because a load that fails must not leave half of its work behind. Loading can change the shared
 * ProjectSettings, so both fixtures reset them in TearDown.
 */
#include "platform/data/assets.h"

#include <sys/stat.h>

#include <fstream>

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
    // The key is normalised before the cache is searched, so the "./" spelling gives the same
    // object, compared here by address, and adds no second entry.
    EXPECT_EQ(&assets.LoadTemplate("templates/./turret.json"), &first);
    EXPECT_EQ(assets.loadedCount(), loaded);
    EXPECT_TRUE(first.isTemplate());
    EXPECT_EQ(assets.LoadTemplateRef("templates/turret.json").path(), "templates/turret.json");
}

TEST_F(DataTest, AFailedLoadKeepsNothingItRead) {
    const std::string message = BuildError(R"({"children": [
        {"template": "templates/turret.json"},
        {"components": [{"type": "Gun", "fireDelay": "soon"}]}]})");
    // The pointer counts from 0: the second child, its first component, then the field. The turret
    // and barrel that the first child brings in must be gone again, so the count is 0 and not 2.
    EXPECT_EQ(message, "level.json: /children/1/components/0/fireDelay: expected a number");
    EXPECT_EQ(assets.loadedCount(), 0u);
    // Templates loaded before the failed load stay.
    assets.LoadTemplate("templates/barrel.json");
    EXPECT_NE(BuildError(R"({"template": "templates/cycle_a.json"})"), "");
    // Only barrel.json is left. A failed build takes back what it loaded itself, not what an
    // earlier call had cached.
    EXPECT_EQ(assets.loadedCount(), 1u);
}

TEST_F(DataTest, ForgottenTemplatesReadAsEmpty) {
    const TemplateRef ref = assets.LoadTemplateRef("templates/barrel.json");
    // The reference is taken before the cache is emptied. It must then test false and throw when
    // dereferenced, instead of reaching a tree that is gone.
    assets.Clear();
    EXPECT_FALSE(ref);
    EXPECT_THROW((void)*ref, MissingReferenceError);
}

TEST(AssetPathTest, PathsStayInsideTheAssetsFolder) {
    // The test creates nothing under this root, so the expected results come from the text of the
    // paths alone.
    const std::filesystem::path root = "/data/assets";
    const AssetPath plain = ResolveAssetPath(root, "templates/./enemy.json");
    EXPECT_EQ(plain.normal, "templates/enemy.json");
    EXPECT_EQ(plain.file, root / "templates/enemy.json");
    // A ".." is accepted as long as the path stays below the root: it leaves templates and enters
    // levels, which gives "levels/a.json".
    EXPECT_EQ(ResolveAssetPath(root, "templates/../levels/a.json").normal, "levels/a.json");
    // Refused are absolute paths, paths that climb out of the root, paths that end at the root
    // itself, and backslashes. For example, "templates/../../secret.json" goes down one folder and
    // up two, which is one above the root.
    for (const char* refused : {"/etc/passwd", "../secret.json", "templates/../../secret.json",
                                "templates/..", "", ".", "a\\..\\..\\b.json"}) {
        const AssetPath resolved = ResolveAssetPath(root, refused);
        EXPECT_TRUE(resolved.file.empty()) << refused;
        EXPECT_FALSE(resolved.error.empty()) << refused;
    }
    // The length is passed because the literal holds a NUL: 6 characters, the NUL and 4 more make
    // 11. Without it the view would end at "a.json", a path that is fine, and the test would check
    // nothing.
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
    // Ignoring works by pairs: layer 10 ignores itself yet still collides with layer 9.
    EXPECT_FALSE(settings.LayersCollide(10, 10));
    EXPECT_TRUE(settings.LayersCollide(9, 10));
    EXPECT_FLOAT_EQ(settings.defaultFixedDeltaTime, 0.025f);
}

// The settings are read from parsed JSON, without a file or a database; the second argument is
// just the label that begins each message. In "/ignoreCollisions/0/1" the 0 is the first pair and
// the 1 its second name.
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
            // Reached only if nothing was thrown; without it a bad file that is accepted would
            // pass unnoticed.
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
    // Asserted rather than expected, since root(0) on the next line needs a root to exist.
    ASSERT_EQ(world.rootCount(), 1u);
    EXPECT_EQ(world.root(0).name(), "Intro");
    world.LoadScene(1);
    EXPECT_EQ(world.activeSceneName(), "main");
    // Still one root after the second load: the new scene replaces Intro instead of being added to
    // it.
    ASSERT_EQ(world.rootCount(), 1u);
    EXPECT_NE(world.Find("Main/Spot"), nullptr);
    // A scene outside the build order can still be opened by name.
    world.LoadScene("extra");
    EXPECT_EQ(world.root(0).name(), "Extra");
    EXPECT_EQ(world.activeSceneBuildIndex(), -1);
}

TEST_F(DataTest, AScenesNameCannotLeadElsewhere) {
    World world;
    // A scene name becomes part of a file path, so one that climbs out of the scenes folder is
    // refused with the same error type as a scene that does not exist.
    EXPECT_THROW(assets.InstantiateScene(world, "../levels/level01"), DataError);
    EXPECT_THROW(assets.InstantiateScene(world, "missing"), DataError);
}

TEST_F(DataTest, ALevelFolderGivesItsJsonFilesInNameOrder) {
    // This folder lies beside the assets root, not in it. The order must come from sorting the
    // names, because directory iteration promises none.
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
    // Every case puts one odd entry named b.json beside a good a.json. The extension makes it look
    // like a level, so it has to be reported, and the good file must not hide it.
    for (const auto& [kind, message] : cases) {
        SCOPED_TRACE(kind);
        // Each case needs a new folder, because they all create their entry under the same name.
        const std::filesystem::path dir = FreshTempDir("level-folder");
        std::filesystem::copy_file(TestData() / "levels" / "a_first.json", dir / "a.json");
        const std::filesystem::path entry = dir / "b.json";
        if (std::string(kind) == "directory") {
            std::filesystem::create_directory(entry);
        } else if (std::string(kind) == "fifo") {
            ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0);
        } else {
            // The target is never created, which is what makes the link a broken one.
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

// A root of its own with three templates: a includes b and references c.
class AssetsReloadTest : public ::testing::Test {
protected:
    // The templates folder must exist before the first Write, since an ofstream creates no folders
    // and would fail without a word. The tree of a holds b as a nested child but only points to c
    // through the spawn field, so the tests can tell the two kinds of use apart.
    void SetUp() override {
        root_ = FreshTestDir("reload-");
        std::filesystem::copy_file(TestData() / "assets/project.json", root_ / "project.json");
        std::filesystem::create_directories(root_ / "templates");
        Write("a.json", R"({"children": [{"template": "templates/b.json"}],
                           "components": [{"type": "FieldZoo",
                                           "spawn": {"asset": "templates/c.json"}}]})");
        Write("b.json", R"({"name": "B", "children": [{"name": "Old"}]})");
        Write("c.json", R"({"name": "C"})");
        assets_.SetRoot(root_);
    }
    void TearDown() override { ProjectSettings::Reset(); }

    // Replaces the whole file. The stream is a temporary that closes at the end of the statement,
    // so the text is on disk before a following Reload reads it.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root_ / "templates" / name, std::ios::trunc) << text;
    }
    // Gives the message of a refused reload, or "" when it succeeds. Exceptions other than
    // DataError pass through and fail the test.
    std::string ReloadError(const std::vector<std::string>& keys) {
        try {
            assets_.Reload(keys);
        } catch (const DataError& error) {
            return error.what();
        }
        return "";
    }

    std::filesystem::path root_;
    Assets assets_;
};

TEST_F(AssetsReloadTest, AReloadSwapsTheNewTreesInWhereReferencesFindThem) {
    const TemplateRef a = assets_.LoadTemplateRef("templates/a.json");
    const TemplateRef c = assets_.LoadTemplateRef("templates/c.json");
    std::vector<std::string> used;
    // The files used are a itself, the template it nests and the one it only references.
    for (const TemplateSource& source : assets_.FilesUsedBy(*a.Asset())) {
        used.push_back(source.key);
    }
    EXPECT_EQ(used, (std::vector<std::string>{"templates/a.json", "templates/b.json",
                                              "templates/c.json"}));
    Write("b.json", R"({"name": "B", "children": [{"name": "New"}]})");
    Write("c.json", R"({"name": "C2"})");

    // b changed: a, which copies it, is read again too; c only by its own key.
    EXPECT_EQ(ReloadError({"templates/b.json", "templates/c.json", "templates/none.json"}), "");

    // These references were taken before the reload and are not fetched again, so they must lead
    // to the new trees by themselves. The key none.json, which was never loaded, did not make the
    // reload fail.
    EXPECT_NE(a->Find("B/New"), nullptr);
    EXPECT_EQ(a->Find("B/Old"), nullptr);
    EXPECT_EQ(c->name(), "C2");
    EXPECT_EQ(a->GetComponent<FieldZoo>()->spawn, c);
}

TEST_F(AssetsReloadTest, AFileThatNoLongerLoadsLeavesEveryTreeAsItWas) {
    const TemplateRef a = assets_.LoadTemplateRef("templates/a.json");
    const TemplateRef b = assets_.LoadTemplateRef("templates/b.json");
    // Kept as an address, because after a failed reload the reference must lead to the very same
    // object and not to an equal one built anew.
    const GameObject* before = a.Get();
    const std::size_t loaded = assets_.loadedCount();
    const struct {
        const char* text;
        // A fragment of the message, looked up with find. In the first case b nests a, which
        // already nests b, so the reload meets a cycle.
        const char* error;
    } kCases[] = {
        {R"({"name": "B", "children": [{"template": "templates/a.json"}]})", "includes itself"},
        // e loads, then d is missing: e is not kept either.
        {R"({"name": "B", "children": [{"template": "templates/e.json"},
                                       {"template": "templates/d.json"}]})",
         "no template file \"templates/d.json\""},
        {R"({"name": "B", "children": [)", "malformed JSON"},
    };
    Write("e.json", R"({"name": "E"})");
    for (const auto& bad : kCases) {
        Write("b.json", bad.text);
        EXPECT_NE(ReloadError({"templates/b.json"}).find(bad.error), std::string::npos) << bad.text;
        EXPECT_EQ(a.Get(), before) << bad.text;
        EXPECT_NE(a->Find("B/Old"), nullptr) << bad.text;
        EXPECT_NE(b->Find("Old"), nullptr) << bad.text;
        EXPECT_EQ(assets_.loadedCount(), loaded) << bad.text;
    }
    // The next good save loads.
    Write("b.json", R"({"name": "B", "children": [{"name": "New"}]})");
    // Three failed reloads in a row leave nothing that blocks this one, and naming b alone still
    // brings a up to date.
    EXPECT_EQ(ReloadError({"templates/b.json"}), "");
    EXPECT_NE(a->Find("B/New"), nullptr);
}

}  // namespace
}  // namespace sky::test
