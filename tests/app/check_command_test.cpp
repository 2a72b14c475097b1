// skyhook --check: the shipped files pass, and a broken copy of the assets folder with one of
// each error and warning planted in a file of its own reports every one, once, at its named
// place.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "support/run_skyhook.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kShipped = SKYHOOK_ASSETS_DIR;

// A missing or malformed file makes json::parse throw, which fails the test that asked for it.
json ReadJson(const fs::path& file) {
    std::ifstream stream(file);
    return json::parse(stream);
}

// The temporary stream closes at the end of the statement, so the text is on disk before skyhook
// is started. It replaces an existing file but creates no folder: the parent must already be
// there.
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// The index of the child of that name.
std::size_t ChildIndex(const json& object, const std::string& name) {
    const json& children = object.at("children");
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Children without a "name" key, such as one that only refers to a template, compare as ""
        // and are passed over instead of throwing. With two children of one name the first wins.
        if (children[i].value("name", "") == name) {
            return i;
        }
    }
    // The 0 returned after this failure only lets the caller go on; the test is already marked as
    // failed.
    ADD_FAILURE() << "no child " << name;
    return 0;
}

// One planted problem: the file it goes into (written from a shipped level, or from nothing),
// the change, and the line the report must hold.
struct Planted {
    // Relative to the assets folder, and also the path with which the report names the file. No
    // two entries share a file, so one planted problem cannot hide or add to another.
    std::string file;
    std::string from;  // a shipped level to start from; empty: text is the whole file
    std::string text;
    // Returns the lines the report must hold (each the start of one), one a line.
    std::function<std::string(json&)> change;
};

// Builds the start of a report place, for example "levels/level02.json: /children/6 (Rescue)" from
// index 6 and the name Rescue.
std::string Place(const std::string& file, std::size_t index, const std::string& name) {
    return file + ": /children/" + std::to_string(index) + " (" + name + ")";
}

// The list holds 17 entries that give 18 report lines, 12 errors and 6 warnings, because level07
// gives two lines. The summary line checked at the end of the test depends on these counts, so a
// new entry has to change them too.
std::vector<Planted> PlantedProblems() {
    std::vector<Planted> planted;
    // For files whose whole text is given. The line is captured by value because the function is
    // called after this helper's arguments are gone; it ignores the document passed to it.
    const auto text = [&](std::string file, std::string body, std::string line) {
        planted.push_back({std::move(file), "", std::move(body), [line](json&) { return line; }});
    };
    // For files made by editing a shipped level. Several start from level02.json under a new file
    // name; each gets a freshly read document, so the edits do not add up.
    const auto level = [&](std::string file, std::string from,
                           std::function<std::string(json&)> change) {
        planted.push_back({std::move(file), std::move(from), "", std::move(change)});
    };
    // Errors.
    text("levels/level05.json", R"({"name": "Broken",, })",
         "error: levels/level05.json: malformed JSON at line 1, column 19");
    text("templates/props/bad_type.json",
         R"({"components": [{"type": "MeshRenderer"}, {"type": "RigidBody"}]})",
         "error: templates/props/bad_type.json: /components/1 (RigidBody)/type: unknown component "
         "type \"RigidBody\"; did you mean \"Rigidbody\"?");
    text("templates/props/bad_field.json",
         R"({"children": [{"name": "Bulb", "components": [{"type": "Light", "intensty": 2}]}]})",
         "error: templates/props/bad_field.json: /children/0 (Bulb)/components/0 (Light)/"
         "intensty: unknown field \"intensty\" of Light; did you mean \"intensity\"?");
    text("templates/props/bad_kind.json",
         R"({"components": [{"type": "Light", "intensity": "bright"}]})",
         "error: templates/props/bad_kind.json: /components/0 (Light)/intensity: expected a "
         "number");
    // The list has one entry where the field wants at least two, so the place stops at the field
    // and names no entry.
    text("templates/tutorial/level01_tutorial.json",
         R"({"components": [{"type": "TutorialController", "hostageSaveInfo": [{"text": "Go"}]}]})",
         "error: templates/tutorial/level01_tutorial.json: /components/0 (TutorialController)/"
         "hostageSaveInfo: expected a list of at least 2, not 1");
    level("levels/level02.json", "level02.json", [](json& d) {
        const std::size_t rescue = ChildIndex(d, "Rescue");
        // This writes components as an object keyed by type, not as a list, so the expected place
        // says /components/ChestController without an index or a bracketed type.
        d["children"][rescue]["children"][0]["components"] = {
            {"ChestController", {{"rewardType", "Gold"}}}};
        return "error: " + Place("levels/level02.json", rescue, "Rescue") +
               "/children/0 (HealthChest)/components/ChestController/rewardType: unknown name "
               "\"Gold\"";
    });
    level("levels/level03.json", "level03.json", [](json& d) {
        d["children"].push_back(
            {{"name", "Marker"},
             {"components",
              {{{"type", "PathFollower"},
                {"currentPath", {{"ref", "Paths/Nowhere"}, {"component", "PathController"}}}}}}});
        // The size is read after the push, so size - 1 is Marker's own index: 10 children before
        // make 11 after, and Marker is number 10.
        return "error: " + Place("levels/level03.json", d["children"].size() - 1, "Marker") +
               "/components/0 (PathFollower)/currentPath: no object at \"Paths/Nowhere\"";
    });
    level("levels/level04.json", "level04.json", [](json& d) {
        // The child has no name of its own, so the expected place shows its index alone, without a
        // bracketed name.
        d["children"].push_back({{"template", "templates/rescue/hostages.json"}});
        return "error: levels/level04.json: /children/" + std::to_string(d["children"].size() - 1) +
               "/template: no template file \"templates/rescue/hostages.json\"";
    });
    level("levels/level06.json", "level02.json", [](json& d) {
        const std::size_t managers = ChildIndex(d, "Managers");
        d["children"][managers]["components"][0]["player"] = nullptr;
        return "error: " + Place("levels/level06.json", managers, "Managers") +
               "/components/0 (GameManager)/player: GameManager.player must name an object, not "
               "null";
    });
    level("levels/level07.json", "level02.json", [](json& d) {
        // Switched off rather than removed: the screens' events still name it.
        d["children"][ChildIndex(d, "Managers")]["active"] = false;
        // One change gives two lines, as both required components sit on the Managers object that
        // was switched off. The test splits the text at the newline and looks for each line
        // separately.
        return std::string(
            "error: levels/level07.json: the level has no active GameManager\n"
            "error: levels/level07.json: the level has no active GameReferenceHolder");
    });
    level("levels/level08.json", "level02.json", [](json& d) {
        json& rescue = d["children"][ChildIndex(d, "Rescue")]["children"];
        rescue.erase(rescue.begin() + 1, rescue.end());  // the chest stays, the hostages go
        return std::string(
            "error: levels/level08.json: the level has no active object tagged \"Hostage\"");
    });
    // Warnings.
    level("levels/level09.json", "level02.json", [](json& d) {
        json& rescue = d["children"][ChildIndex(d, "Rescue")]["children"];
        // Five copies, Hostage4 to Hostage8, join the three already there and make 8, one more
        // than the 7 icons. Their fresh names keep the warning about equal names out of the
        // report.
        for (int i = 4; i <= 8; ++i) {
            json more = rescue[1];
            more["name"] = "Hostage" + std::to_string(i);
            // Spreads the copies along x at 8, 10, 12, 14 and 16, so that they do not share the
            // position of the hostage they were copied from.
            more["transform"]["position"] = {2 * i, 0, -2};
            rescue.push_back(more);
        }
        return std::string(
            "warning: levels/level09.json: /children/9 (Canvas): the level has 8 "
            "hostages but the HUD (UIManager.hostageImages) only 7 icons");
    });
    level("levels/level10.json", "level02.json", [](json& d) {
        // The patrol's path goes by name: a second "Path1" beside it hides nothing from a
        // reader, but the reference reaches only the first.
        const std::size_t paths = ChildIndex(d, "Paths");
        d["children"][paths]["children"].push_back({{"name", "Path1"}});
        return "warning: " + Place("levels/level10.json", paths, "Paths") +
               ": two children are named \"Path1\"";
    });
    level("levels/level11.json", "level02.json", [](json& d) {
        const std::size_t rescue = ChildIndex(d, "Rescue");
        // Child 1 is the first hostage, since the chest is child 0. It is put at y 3, while the
        // hostages placed by the other entries are at y 0.
        d["children"][rescue]["children"][1]["transform"]["position"] = {-2, 3, 14};
        return "warning: " + Place("levels/level11.json", rescue, "Rescue") +
               "/children/1 (Hostage1): the hostage does not stand on the level's ground";
    });
    level("levels/level12.json", "level02.json", [](json& d) {
        const std::size_t rescue = ChildIndex(d, "Rescue");
        d["children"][rescue]["children"][3]["transform"]["position"] = {-13.3, 0, 10};
        return "warning: " + Place("levels/level12.json", rescue, "Rescue") +
               "/children/3 (Hostage3): the hostage stands inside Props/House1/Walls";
    });
    level("levels/level13.json", "level02.json", [](json& d) {
        const std::size_t enemies = ChildIndex(d, "Enemies");
        // Overrides go by child name, then component type, then field: only the length of the
        // FieldOfView on Sentry1's Sight child changes, to 12 where 9 is the limit.
        d["children"][enemies]["children"][0]["overrides"] = {
            {"Sight", {{"components", {{"FieldOfView", {{"length", 12}}}}}}}};
        return "warning: " + Place("levels/level13.json", enemies, "Enemies") +
               "/children/0 (Sentry1): the view cone reaches 12 units, past the 9";
    });
    level("levels/level14.json", "level02.json", [](json& d) {
        d["children"].erase(ChildIndex(d, "Surround"));  // the floor around the play area
        // Ground's index is looked up after the erase, because removing a child moves each later
        // one down by one. An index taken before could name the wrong place.
        return "warning: " + Place("levels/level14.json", ChildIndex(d, "Ground"), "Ground") +
               ": the camera's view runs off the drawn ground";
    });
    return planted;
}

// Keeps the problem lines and drops the rest of the output, such as the summary with the totals,
// so that the size of the result is the number of problems.
std::vector<std::string> ReportLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);) {
        // rfind with position 0 can match only at the start of the line, so a line that merely
        // mentions "error: " further on is not counted.
        if (line.rfind("error: ", 0) == 0 || line.rfind("warning: ", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(CheckCommand, TheShippedLevelsAndTemplatesHaveNoProblem) {
    const RunResult run = RunSkyhook("--check");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(ReportLines(run.output).empty()) << run.output;
}

TEST(CheckCommand, EveryPlantedProblemIsReportedOnceAtItsNamedPlace) {
    const fs::path copy = FreshTestDir("check_") / "assets";
    fs::copy(kShipped, copy, fs::copy_options::recursive);
    std::vector<std::string> expected;
    for (Planted& problem : PlantedProblems()) {
        json document =
            problem.from.empty() ? json() : ReadJson(kShipped / "levels" / problem.from);
        // The change must run before the file is written below: it edits the document in place as
        // well as returning the expected lines. Entries with their own text get a null document
        // that is never written.
        std::istringstream lines(problem.change(document));
        for (std::string line; std::getline(lines, line);) {
            expected.push_back(line);
        }
        WriteText(copy / problem.file, problem.from.empty() ? problem.text : document.dump(1));
    }
    const RunResult run = RunSkyhook("--check " + copy.string());
    EXPECT_EQ(run.exitCode, 3) << run.output;
    const std::vector<std::string> lines = ReportLines(run.output);
    for (const std::string& line : expected) {
        std::size_t found = 0;
        for (const std::string& reported : lines) {
            // Compares only the start, so the report may add details after the expected text.
            found += reported.rfind(line, 0) == 0 ? 1 : 0;
        }
        // 0 means the problem was missed, 2 or more that it was reported again.
        EXPECT_EQ(found, 1u) << line << "\nin:\n" << run.output;
    }
    // Each expected line was matched once above, so equal sizes leave no room for an unexpected
    // line.
    EXPECT_EQ(lines.size(), expected.size()) << "nothing else is reported:\n" << run.output;
    EXPECT_NE(run.output.find("12 errors, 6 warnings"), std::string::npos) << run.output;
}

TEST(CheckCommand, AFolderOfLevelsIsCheckedWithTheShippedTemplates) {
    const fs::path levels = FreshTestDir("check_levels_");
    json level = ReadJson(kShipped / "levels" / "level02.json");
    // Child 1 is already called Hostage1, so this makes two equal names under Rescue, which is a
    // warning and not an error.
    level["children"][ChildIndex(level, "Rescue")]["children"][2]["name"] = "Hostage1";
    WriteText(levels / "a.json", level.dump(1));
    const RunResult run = RunSkyhook("--check " + levels.string());
    // Warnings leave the exit code at 0; the planted errors in the test above give 3.
    EXPECT_EQ(run.exitCode, 0) << "warnings only: " << run.output;
    ASSERT_EQ(ReportLines(run.output).size(), 1u) << run.output;
    EXPECT_NE(ReportLines(run.output)[0].find("a.json: /children/6 (Rescue): two children"),
              std::string::npos)
        << run.output;
    // The argument must be a folder: naming the level file itself ends with exit code 2.
    EXPECT_EQ(RunSkyhook("--check " + (levels / "a.json").string()).exitCode, 2);
}

TEST(CheckCommand, AGameThatCannotLoadALevelPrintsEveryProblemOfIt) {
    const fs::path levels = FreshTestDir("check_load_");
    json level = ReadJson(kShipped / "levels" / "level02.json");
    // Two unrelated faults in separate children, a misspelt field and an unknown tag. Both must
    // appear after one run, so loading may not stop at the first.
    level["children"][0]["components"][0]["intensty"] = 1;
    level["children"][1]["tag"] = "Grund";
    WriteText(levels / "a.json", level.dump(1));
    const RunResult run = RunSkyhook("--headless --frames 1 --levels " + levels.string());
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find("/children/0/components/0/intensty: unknown field"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("/children/1/tag: unknown tag \"Grund\""), std::string::npos)
        << run.output;
}

}  // namespace
}  // namespace sky::test
