#include "flow/level_check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "flow_fixture.h"
#include "platform/core/log.h"

namespace sky::test {
namespace {

class LevelCheckTest : public FlowTest {
protected:
    static std::vector<std::string> Messages(const std::string& text) {
        const std::unique_ptr<GameObject> level =
            Assets::Get().BuildFromText(text, "levels/probe.json");
        std::vector<std::string> messages;
        for (const LevelProblem& problem : CheckLevel(*level, "levels/probe.json")) {
            messages.push_back(problem.ToError().what());
        }
        return messages;
    }
};

TEST_F(LevelCheckTest, EveryShippedLevelCanBePlayed) {
    int levels = 0;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(SKYHOOK_ASSETS_DIR) / "levels")) {
        const std::string file = "levels/" + entry.path().filename().string();
        EXPECT_TRUE(CheckLevel(Assets::Get().LoadTemplate(file), file).empty()) << file;
        ++levels;
    }
    EXPECT_GE(levels, 5);
}

TEST_F(LevelCheckTest, AnEmptyLevelLacksEachPartOfThePlaySet) {
    EXPECT_EQ(Messages("{}"),
              (std::vector<std::string>{
                  "levels/probe.json: the level has no active GameManager (the state of the "
                  "level); add one, or nest the template that carries it",
                  "levels/probe.json: the level has no active UIManager (its screens); add one, "
                  "or nest the template that carries it",
                  "levels/probe.json: the level has no active GameReferenceHolder (the vehicle "
                  "and camera the game reaches through it); add one, or nest the template that "
                  "carries it"}));
}

TEST_F(LevelCheckTest, APartTwiceOrOnAnInactiveObjectIsAProblem) {
    const char* managers =
        R"({"name": "Managers", "components": [{"type": "GameManager"},
            {"type": "GameReferenceHolder"}]})";
    EXPECT_EQ(Messages(std::string(R"({"children": [)") + managers +
                       R"(, {"template": "templates/ui/level_ui.json"},
                            {"name": "Extra", "children": [
                                {"template": "templates/ui/level_ui.json"}]}]})"),
              (std::vector<std::string>{
                  "levels/probe.json: the level has 2 active UIManager components (on Canvas, "
                  "Extra/Canvas); it needs exactly one"}));
    EXPECT_EQ(Messages(std::string(R"({"children": [)") + managers +
                       R"(, {"name": "Off", "active": false, "children": [
                                {"template": "templates/ui/level_ui.json"}]}]})"),
              (std::vector<std::string>{
                  "levels/probe.json: the level has no active UIManager (its screens); add one, "
                  "or nest the template that carries it"}));
    EXPECT_TRUE(Messages(std::string(R"({"children": [)") + managers +
                         R"(, {"template": "templates/ui/level_ui.json"}]})")
                    .empty());
}

TEST_F(LevelCheckTest, TheLoaderRefusesALevelThatCannotBePlayedBeforeShowingAny) {
    std::vector<std::string> logged;
    ScopedLogSink sink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) {
            logged.emplace_back(line);
        }
    });
    std::string message;
    try {
        StartLoader({LevelTemplate("L0"), PlainTemplate("Empty")});
    } catch (const DataError& error) {
        message = error.what();
    }
    EXPECT_EQ(message.rfind("templates/Empty.json: the level has no active GameManager", 0), 0u)
        << message;
    EXPECT_EQ(logged.size(), 2u) << "the other problems are reported too";
    EXPECT_TRUE(LevelLoader::CurrentLevel.IsEmpty()) << "not even the good first level";
}

}  // namespace
}  // namespace sky::test
