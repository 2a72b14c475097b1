// The autopilot plays the first shipped level headless, with the gun from its chest: each
// hostage taken and each sentry killed earns the level's amounts at that moment, their coins
// fly and the HUD's counter reaches each balance only as they land, the win adds its bonus and
// the win screen counts the level's earnings; the balance is in settings.json afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_skyhook.h"

namespace {

using nlohmann::json;

json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return json::parse(in);
}

// The authored field of the first component of that type among the level's managers.
int ManagerField(const json& level, const std::string& type, const std::string& field) {
    for (const json& child : level["children"]) {
        if (child.value("name", "") != "Managers") {
            continue;
        }
        for (const json& component : child["components"]) {
            if (component["type"] == type) {
                return component.at(field).get<int>();
            }
        }
    }
    ADD_FAILURE() << "no " << type << "." << field << " in the level";
    return 0;
}

int KillMoney(const json& sentry) {
    for (const json& component : sentry["components"]) {
        if (component["type"] == "RifleEnemyController") {
            return component.at("killMoney").get<int>();
        }
    }
    ADD_FAILURE() << "no RifleEnemyController.killMoney in the sentry template";
    return 0;
}

const json* EventAt(const std::vector<json>& events, const json& frame) {
    const auto found = std::find_if(events.begin(), events.end(),
                                    [&](const json& event) { return event["frame"] == frame; });
    return found != events.end() ? &*found : nullptr;
}

TEST(MoneyRun, CoinsAreEarnedFlyLandOnTheCounterAndAreCountedOnTheWinScreen) {
    const std::filesystem::path assets(SKYHOOK_ASSETS_DIR);
    const json level = ReadJson(assets / "levels/level01.json");
    const int hostageMoney = ManagerField(level, "HostagesManager", "hostageMoney");
    const int winMoney = ManagerField(level, "GameManager", "winMoney");
    const int killMoney = KillMoney(ReadJson(assets / "templates/enemies/rifle_soldier.json"));
    ASSERT_GT(hostageMoney, 0);
    ASSERT_GT(winMoney, 0);
    ASSERT_GT(killMoney, 0);

    const auto dir = sky::test::FreshTempDir("money-run");
    const auto data = sky::test::TutorialSeenDataDir(dir);
    const auto levels = sky::test::ShippedLevelsDir(dir, {"level01.json"});
    const sky::test::RunResult run =
        sky::test::RunSkyhook("--headless --skip-logo --autopilot --trace - --levels " +
                                  levels.string() + " --data-dir " + data.string(),
                              false);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<json> trace = sky::test::TraceEvents(run.output);
    EXPECT_TRUE(sky::test::EventsNamed(trace, "error").empty()) << run.output;

    const std::vector<json> earned = sky::test::EventsNamed(trace, "money");
    const std::vector<json> flights = sky::test::EventsNamed(trace, "coin_flight");
    const std::vector<json> shown = sky::test::EventsNamed(trace, "money_shown");
    const std::vector<json> taken = sky::test::EventsNamed(trace, "hostage_collected");
    const std::vector<json> kills = sky::test::EventsNamed(trace, "enemy_killed");
    const std::vector<json> ends = sky::test::EventsNamed(trace, "game_end");
    ASSERT_EQ(taken.size(), 2u) << run.output;
    ASSERT_GE(kills.size(), 1u) << "the gun takes a sentry down on the way";
    ASSERT_EQ(ends.size(), 1u);
    ASSERT_EQ(ends.front()["win"], true);
    ASSERT_EQ(earned.size(), taken.size() + kills.size() + 1) << run.output;

    // Every rescue and every kill earns at its moment, and its coins fly from there at once.
    std::vector<std::pair<const json*, int>> inPlay;
    for (const json& hostage : taken) {
        inPlay.emplace_back(EventAt(earned, hostage["frame"]), hostageMoney);
    }
    for (const json& kill : kills) {
        inPlay.emplace_back(EventAt(earned, kill["frame"]), killMoney);
    }
    for (const auto& [money, amount] : inPlay) {
        ASSERT_NE(money, nullptr) << run.output;
        EXPECT_EQ((*money)["amount"], amount);
        const json* flight = EventAt(flights, (*money)["frame"]);
        ASSERT_NE(flight, nullptr) << *money;
        EXPECT_EQ((*flight)["amount"], amount);
        EXPECT_EQ((*flight)["coins"], std::min(amount, 10)) << "the UI's cap of coins per flight";
        // The HUD reaches the new balance only once its coins have flown their 0.9 s (the
        // win's bonus, which flies no coins, shows at once).
        if ((*money)["frame"] == ends.front()["frame"]) {
            continue;
        }
        const int balance = (*money)["balance"];
        const auto reached = std::find_if(shown.begin(), shown.end(), [&](const json& line) {
            return line["value"].get<int>() >= balance;
        });
        ASSERT_NE(reached, shown.end()) << *money;
        EXPECT_GE((*reached)["t"].get<double>() - (*money)["t"].get<double>(), 0.9 - 1e-6);
    }

    // The win adds its bonus, last, and the win screen counts the whole level's earnings.
    const json& bonus = earned.back();
    EXPECT_EQ(bonus["frame"], ends.front()["frame"]);
    EXPECT_EQ(bonus["amount"], winMoney);
    int total = 0;
    for (const json& money : earned) {
        total += money["amount"].get<int>();
    }
    EXPECT_EQ(bonus["balance"], total);
    const std::vector<json> counts = sky::test::EventsNamed(trace, "final_coin");
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts.front()["coin"], total);
    EXPECT_EQ(counts.front()["frame"], ends.front()["frame"]);
    EXPECT_EQ(shown.back()["value"], total) << "the last coins landed too";

    EXPECT_EQ(ReadJson(data / "settings.json").value("Money", -1), total);
}

}  // namespace
