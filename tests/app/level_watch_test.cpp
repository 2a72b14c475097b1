#include "app/level_watch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../flow/flow_fixture.h"
#include "game/stored_progress.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/run_skyhook.h"

namespace sky::test {
namespace {

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Saves the file as an editor does, and moves its time on, so that the change shows even on a
// file system whose clock is coarse.
void Save(const std::filesystem::path& file, const std::string& text) {
    const auto before = std::filesystem::last_write_time(file);
    std::ofstream(file, std::ios::trunc) << text;
    std::filesystem::last_write_time(file, before + std::chrono::seconds(1));
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

bool HasObjectNamed(const GameObject& object, const std::string& name) {
    if (object.name() == name) {
        return true;
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        if (HasObjectNamed(object.child(i), name)) {
            return true;
        }
    }
    return false;
}

// The shipped game, from a copy of the assets that the test may edit, on level 2 (as --level 2
// opens it: the stored progress is not read) with its tutorial seen, watched as --watch does.
// Tapping Play opens the game scene first when the test has not.
class LevelWatchTest : public FlowTest {
protected:
    void SetUp() override {
        root_ = FreshTestDir("watch-") / "assets";
        std::filesystem::copy(Assets::Get().root(), root_,
                              std::filesystem::copy_options::recursive);
        shippedRoot_ = Assets::Get().root();
        Assets::Get().SetRoot(root_);
        FlowTest::SetUp();
        SettingsStore::Shared().SetInt(kTutorialKey, 1);
        LevelLoader::FixedStart = 1;
    }
    // The game scene, watched from before it opens, as the frame loops do.
    void Open() {
        watch_.emplace(world);
        OpenGameScene();
    }
    void TearDown() override {
        watch_.reset();
        FlowTest::TearDown();
        Assets::Get().SetRoot(shippedRoot_);
    }

    // Frames of 0.125 s, each after a look at the files when one is due, as the frame loop does.
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            watch_->Poll();
            Frames(1);
        }
    }
    void TapPlay() {
        if (!watch_) {
            Open();
        }
        UIManager::Instance->OnPlayButtonClicked(
            LevelLoader::CurrentLevel->Find("Canvas/StartUI/PlayButton")
                ->GetComponent<RectTransform>());
        Play(4);
        ASSERT_EQ(GameManager::gameState, GameState::InGame);
    }
    std::vector<nlohmann::json> Restarts() const {
        std::vector<nlohmann::json> found;
        for (const nlohmann::json& line : Events("level_loaded")) {
            if (line["type"] == "Restart") {
                found.push_back(line);
            }
        }
        return found;
    }
    std::filesystem::path File(const std::string& assetPath) const { return root_ / assetPath; }
    GameObject* Banner() const { return world.Find("ReloadError"); }

    std::filesystem::path root_;
    std::filesystem::path shippedRoot_;
    std::optional<app::LevelWatch> watch_;
};

TEST_F(LevelWatchTest, ASavedTemplateRestartsTheLevelInPlaceWithItsChange) {
    TapPlay();
    PlayerStats::IncreaseMoney(15);
    ASSERT_EQ(PlayerStats::LevelCollectedMoney, 15);
    const int balance = SettingsStore::Shared().GetInt(kMoneyKey, 0);
    const std::filesystem::path chest = File("templates/rescue/chest.json");
    Save(chest, Replaced(ReadText(chest), "\"name\": \"Band\"", "\"name\": \"Ribbon\""));

    Play(4);

    const std::vector<nlohmann::json> restarts = Restarts();
    ASSERT_EQ(restarts.size(), 1u);
    EXPECT_EQ(restarts[0]["template"], "levels/level02.json");
    EXPECT_EQ(restarts[0]["level"], 1);
    EXPECT_EQ(GameManager::gameState, GameState::Start);
    EXPECT_TRUE(HasObjectNamed(*LevelLoader::CurrentLevel, "Ribbon"));
    EXPECT_FALSE(HasObjectNamed(*LevelLoader::CurrentLevel, "Band"));
    // A Restart: the level's earnings start again, the stored balance and progress stay.
    EXPECT_EQ(PlayerStats::LevelCollectedMoney, 0);
    EXPECT_EQ(SettingsStore::Shared().GetInt(kMoneyKey, 0), balance);
    EXPECT_FALSE(SettingsStore::Shared().HasKey(kLevelKey));
    // Nothing more happens while the files stay as they are.
    Play(8);
    EXPECT_EQ(Restarts().size(), 1u);
}

// A tutorial page or the pause menu stops game time: the reloaded level does not start frozen.
TEST_F(LevelWatchTest, AReloadWhilePausedResumesFirst) {
    TapPlay();
    GameManager::GamePauseState(true, false, 0.0f);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    const std::filesystem::path level = File("levels/level02.json");
    Save(level, ReadText(level) + "\n");

    Play(4);

    ASSERT_EQ(Restarts().size(), 1u);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(GameManager::gameState, GameState::Start);
}

// A designer's own folder (--levels DIR): its file lies outside the assets, its templates inside.
TEST_F(LevelWatchTest, ALevelOfALevelFolderReloadsFromItsOwnFile) {
    const std::filesystem::path folder = root_.parent_path() / "my-levels";
    std::filesystem::create_directories(folder);
    const std::filesystem::path mine = folder / "a.json";
    std::filesystem::copy_file(File("levels/level02.json"), mine);
    Assets::Get().SetLevelOverride(Assets::Get().LoadLevelDirectory(folder));
    LevelLoader::FixedStart = 0;
    TapPlay();
    Save(mine, Replaced(ReadText(mine), "\"name\": \"HealthChest\"", "\"name\": \"MyChest\""));

    Play(4);

    EXPECT_TRUE(Events("reload_error").empty());
    ASSERT_EQ(Restarts().size(), 1u);
    EXPECT_EQ(Restarts()[0]["template"], mine.generic_string());
    EXPECT_TRUE(HasObjectNamed(*LevelLoader::CurrentLevel, "MyChest"));
    EXPECT_FALSE(HasObjectNamed(*LevelLoader::CurrentLevel, "HealthChest"));
}

TEST_F(LevelWatchTest, ABrokenSaveKeepsTheLevelAndShowsItsErrorUntilAGoodSaveReloads) {
    TapPlay();
    GameObject* playing = LevelLoader::CurrentLevel.Get();
    const std::filesystem::path level = File("levels/level02.json");
    const std::string good = ReadText(level);
    const std::string broken = Replaced(good, "\"components\"", "\"components\" [");
    Save(level, broken);
    Play(4);
    // Saved again with the same fault (an editor writing in parts): said once.
    Save(level, broken);
    Play(4);

    EXPECT_TRUE(Restarts().empty());
    EXPECT_EQ(LevelLoader::CurrentLevel.Get(), playing);
    EXPECT_EQ(GameManager::gameState, GameState::InGame);
    const std::vector<nlohmann::json> errors = Events("reload_error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0]["message"].get<std::string>().find("levels/level02.json"),
              std::string::npos)
        << errors[0]["message"];
    ASSERT_NE(Banner(), nullptr);
    EXPECT_TRUE(Banner()->activeSelf());
    EXPECT_NE(
        Banner()->Find("Panel/Message")->GetComponent<Text>()->text.find("levels/level02.json"),
        std::string::npos);
    EXPECT_EQ(watch_->shownError(), errors[0]["message"]);

    Save(level, good + "\n");
    Play(4);

    ASSERT_EQ(Restarts().size(), 1u);
    EXPECT_FALSE(Banner()->activeSelf());
    EXPECT_TRUE(watch_->shownError().empty());
    EXPECT_EQ(Events("reload_error").size(), 1u);
}

// A template change that leaves the files readable but a level unplayable (the check the loader
// runs at start) is refused whole: no template keeps the change.
TEST_F(LevelWatchTest, AChangeThatFailsTheLevelCheckIsNotKept) {
    TapPlay();
    const std::filesystem::path ui = File("templates/ui/level_ui.json");
    Save(ui, Replaced(ReadText(ui), "\"name\": \"Canvas\",",
                      "\"name\": \"Canvas\", \"active\": false,"));

    Play(4);

    EXPECT_TRUE(Restarts().empty());
    EXPECT_EQ(GameManager::gameState, GameState::InGame);
    ASSERT_EQ(Events("reload_error").size(), 1u);
    EXPECT_NE(Events("reload_error")[0]["message"].get<std::string>().find("UIManager"),
              std::string::npos)
        << Events("reload_error")[0]["message"];
    for (const TemplateRef& level : LevelLoader::Instance->PlayList()) {
        EXPECT_TRUE(level->Find("Canvas")->activeSelf()) << level.path();
    }
}

}  // namespace
}  // namespace sky::test
