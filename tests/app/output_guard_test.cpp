// An output of the run that is one of its inputs is found, by identity or by resolved path.
#include "app/output_guard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/run_skyhook.h"

namespace sky::app {
namespace {

namespace fs = std::filesystem;

// Creates the file or replaces its content. The temporary stream is closed at the end of the
// statement, so the file is complete before the caller goes on. The folder must exist already,
// since ofstream does not create folders and a failed open raises nothing here.
void Touch(const fs::path& path) {
    std::ofstream(path) << "{}\n";
}

TEST(OutputGuard, AnOutputThatIsAnInputIsFoundThroughLinksAndUnwrittenPaths) {
    const fs::path dir = test::FreshTestDir("guard_");
    fs::create_directories(dir / "sub");
    Touch(dir / "script.jsonl");
    Touch(dir / "other.jsonl");
    // A hard link is a second name for the same file, and its path does not resolve to the first
    // name. Only the identity of the file on disk can reveal this clash.
    fs::create_hard_link(dir / "script.jsonl", dir / "hard.jsonl");
    fs::create_symlink(dir / "script.jsonl", dir / "soft.jsonl");
    // settings.json does not exist yet: a link to where it will be is the same place.
    fs::create_symlink(dir / "data", dir / "data-link");
    fs::create_directories(dir / "data");
    // The target of this link is never written, so there is no file whose identity could be
    // compared. The clash has to be found by following the link to its path.
    fs::create_symlink(dir / "data" / "settings.json", dir / "dangling.json");
    const std::vector<NamedPath> inputs = {{"the input script", dir / "script.jsonl"},
                                           {"the settings file", dir / "data" / "settings.json"}};
    struct Case {
        fs::path output;
        const char* clashesWith;  // null: no clash
    };
    // The rows without a clash guard against matching too much: other.jsonl has the same content
    // as the script but is another file, and settings.json.old merely begins with the path of an
    // input.
    const Case cases[] = {
        {dir / "script.jsonl", "the input script"},
        {dir / "sub" / ".." / "script.jsonl", "the input script"},
        {dir / "hard.jsonl", "the input script"},
        {dir / "soft.jsonl", "the input script"},
        {dir / "data" / "settings.json", "the settings file"},
        {dir / "data-link" / "settings.json", "the settings file"},
        {dir / "dangling.json", "the settings file"},
        {dir / "other.jsonl", nullptr},
        {dir / "new.jsonl", nullptr},
        {dir / "data" / "settings.json.old", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output.string());
        const std::string clash = OutputOverInput({{"--trace", c.output}}, inputs);
        if (c.clashesWith == nullptr) {
            EXPECT_EQ(clash, "");
        } else {
            EXPECT_NE(clash.find(c.clashesWith), std::string::npos) << clash;
            EXPECT_EQ(clash.rfind("--trace '", 0), 0u) << clash;
        }
    }
}

TEST(OutputGuard, TheInputsAreTheScriptTheSettingsAndEveryLevelFolderFile) {
    const fs::path dir = test::FreshTestDir("guard_");
    // The nested folder checks that level files are collected from subfolders as well, not just
    // from the top of the levels folder.
    fs::create_directories(dir / "levels" / "deeper");
    fs::create_directories(dir / "assets" / "levels");
    fs::create_directories(dir / "assets" / "templates");
    Touch(dir / "levels" / "a.json");
    Touch(dir / "levels" / "deeper" / "b.json");
    Touch(dir / "assets" / "levels" / "c.json");
    Touch(dir / "assets" / "templates" / "d.json");
    Options options;
    options.inputFile = (dir / "in.jsonl").string();
    options.levelsDir = (dir / "levels").string();
    const std::vector<NamedPath> inputs =
        RunInputs(options, dir / "data" / "settings.json", dir / "assets");
    // The script and the settings file are never created in this test, so they must be listed and
    // matched by path alone, while the four level and template files exist on disk.
    for (const fs::path& output :
         {dir / "in.jsonl", dir / "data" / "settings.json", dir / "levels" / "a.json",
          dir / "levels" / "deeper" / "b.json", dir / "assets" / "levels" / "c.json",
          dir / "assets" / "templates" / "d.json"}) {
        EXPECT_NE(OutputOverInput({{"--record", output}}, inputs), "") << output;
    }
    // The inputs are the files found in the folder, not the folder itself, so writing a new file
    // beside them is allowed.
    EXPECT_EQ(OutputOverInput({{"--record", dir / "levels" / "new.json"}}, inputs), "");

    // A trace file of - means standard output, which cannot overwrite anything, so RunOutputs must
    // leave it out and return just the other two.
    options.traceFile = "-";
    options.recordFile = "rec.jsonl";
    options.screenshotFile = "shot.png";
    const std::vector<NamedPath> outputs = RunOutputs(options);
    // The size is asserted first because the next lines index into the vector.
    ASSERT_EQ(outputs.size(), 2u) << "standard output is no file";
    EXPECT_EQ(outputs[0].what, "--record");
    EXPECT_EQ(outputs[1].what, "--screenshot");
}

}  // namespace
}  // namespace sky::app
