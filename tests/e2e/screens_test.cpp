// Renders shipped levels offscreen (--screenshot) and reads the pictures as a player would see
// them: no void past the ground on the win screen, and an arrow at the screen's edge towards
// a hostage out of view.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_skyhook.h"

namespace {

namespace fs = std::filesystem;
using sky::test::DragScript;
using sky::test::FreshTempDir;
using sky::test::RunResult;
using sky::test::RunSkyhook;

constexpr int kLevels = 5;
constexpr int kWinFrame = 450;
constexpr int kShotFrame = 520;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    const unsigned char* At(int x, int y) const {
        return &rgb[static_cast<std::size_t>((y * width + x) * 3)];
    }
};

// The screenshot of a run, or none when this machine has no OpenGL (the caller skips).
std::optional<Picture> Shoot(const std::string& arguments, const fs::path& png) {
    const RunResult run = RunSkyhook("--skip-logo --screenshot " + png.string() + " " + arguments);
    if (run.exitCode == 1 && run.output.find("cannot render") != std::string::npos) {
        return std::nullopt;
    }
    EXPECT_EQ(run.exitCode, 0) << run.output;
    Picture picture;
    int channels = 0;
    stbi_uc* pixels =
        stbi_load(png.string().c_str(), &picture.width, &picture.height, &channels, 3);
    if (pixels == nullptr) {
        ADD_FAILURE() << "no readable PNG at " << png;
        return Picture{};
    }
    picture.rgb.assign(pixels, pixels + picture.width * picture.height * 3);
    stbi_image_free(pixels);
    return picture;
}

// Progress that opens the given level with its tutorial already seen.
fs::path DataDirAtLevel(const fs::path& dir, int level) {
    fs::path data = dir / "data";
    fs::create_directories(data);
    std::ofstream(data / "settings.json") << "{\"Tutorial\": 1, \"Level\": " << level << "}";
    return data;
}

fs::path WriteScript(const fs::path& dir, const std::string& script) {
    fs::path file = dir / "input.jsonl";
    std::ofstream(file) << script;
    return file;
}

std::string TapPlay() {
    return "{\"frame\": 5, \"tap\": \"Canvas/StartUI/PlayButton\"}\n";
}

// Play, then eight long drags up and to the right: the vehicle flies to the far corner of the
// ground, where the camera looks out past its edge, and the level is won there.
std::string WinAtTheFarCorner() {
    std::string script = TapPlay();
    for (int drag = 0; drag < 8; ++drag) {
        script += DragScript(30 + drag * 45, 270, 800, 150, -600, 40);
    }
    script += "{\"frame\": " + std::to_string(kWinFrame) +
              ", \"invoke\": \"GameManager.EndGame\", \"arg\": true}\n";
    return script;
}

// Pixels of the sky gradient: the renderer clears to the camera's background colour at the
// top running to the horizon colour at the bottom, row by row, and draws the scene over it.
// The gameplay cameras look down 56 degrees with at most 60 degrees of view, so the horizon
// lies above the picture's top edge: every row is below it, and any sky pixel is the void
// showing past the ground.
int SkyPixels(const Picture& picture) {
    const float top[3] = {0.45f, 0.74f, 0.96f};
    const float bottom[3] = {0.98f, 0.90f, 0.78f};
    int count = 0;
    for (int y = 0; y < picture.height; ++y) {
        const float t = (static_cast<float>(picture.height - 1 - y) + 0.5f) /
                        static_cast<float>(picture.height);
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* pixel = picture.At(x, y);
            bool sky = true;
            for (int c = 0; c < 3; ++c) {
                const float expected = (bottom[c] + (top[c] - bottom[c]) * t) * 255.0f;
                sky = sky && std::abs(static_cast<float>(pixel[c]) - expected) <= 2.5f;
            }
            count += sky ? 1 : 0;
        }
    }
    return count;
}

// Pixels of the arrow's fill (255, 72, 140) within `band` pixels of the picture's edges, and
// elsewhere.
struct ArrowPixels {
    int atTheEdge = 0;
    int inside = 0;
};
ArrowPixels FindArrow(const Picture& picture, int band) {
    ArrowPixels found;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* p = picture.At(x, y);
            if (std::abs(p[0] - 255) > 12 || std::abs(p[1] - 72) > 12 ||
                std::abs(p[2] - 140) > 12) {
                continue;
            }
            const int edge = std::min({x, y, picture.width - 1 - x, picture.height - 1 - y});
            (edge < band ? found.atTheEdge : found.inside) += 1;
        }
    }
    return found;
}

TEST(LevelScreens, EveryShippedLevelsWinScreenShowsGroundToTheEdgesOfTheView) {
    for (int level = 0; level < kLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        const fs::path dir = FreshTempDir("screens-win-" + std::to_string(level));
        const fs::path script = WriteScript(dir, WinAtTheFarCorner());
        const std::optional<Picture> shot =
            Shoot("--at-frame " + std::to_string(kShotFrame) + " --input " + script.string() +
                      " --data-dir " + DataDirAtLevel(dir, level).string(),
                  dir / "win.png");
        if (!shot) {
            GTEST_SKIP() << "no OpenGL here";
        }
        EXPECT_EQ(SkyPixels(*shot), 0);
    }
}

TEST(LevelScreens, WithoutItsSurroundingGroundTheFirstLevelWouldShowTheVoid) {
    // The same run over a copy of the first level without the ground beyond its play area:
    // the check above sees the void where there is one.
    const fs::path dir = FreshTempDir("screens-void");
    std::ifstream shipped(fs::path(SKYHOOK_ASSETS_DIR) / "levels" / "level01.json");
    nlohmann::json level = nlohmann::json::parse(shipped);
    auto& children = level["children"];
    const auto before = children.size();
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](const nlohmann::json& child) {
                                      return child.value("name", "") == "Surround";
                                  }),
                   children.end());
    ASSERT_EQ(children.size() + 1, before) << "the first level has one Surround";
    fs::create_directories(dir / "levels");
    std::ofstream(dir / "levels" / "level01.json") << level.dump();

    const fs::path script = WriteScript(dir, WinAtTheFarCorner());
    const std::optional<Picture> shot = Shoot(
        "--at-frame " + std::to_string(kShotFrame) + " --input " + script.string() + " --levels " +
            (dir / "levels").string() + " --data-dir " + DataDirAtLevel(dir, 0).string(),
        dir / "void.png");
    if (!shot) {
        GTEST_SKIP() << "no OpenGL here";
    }
    EXPECT_GT(SkyPixels(*shot), 10000);
}

TEST(LevelScreens, AHostageOutOfViewHasAnArrowAtTheScreensEdge) {
    const fs::path dir = FreshTempDir("screens-arrow");
    const fs::path data = DataDirAtLevel(dir, 0);
    // Three drags down and to the left: the vehicle turns and flies away from the hostages,
    // one of which falls out of view to the left.
    std::string away = TapPlay();
    for (int drag = 0; drag < 3; ++drag) {
        away += DragScript(30 + drag * 45, 270, 300, -100, 500, 40);
    }
    // Play has just begun and both hostages are in view: no arrow.
    const std::optional<Picture> start =
        Shoot("--at-frame 40 --input " + WriteScript(dir, TapPlay()).string() + " --data-dir " +
                  data.string(),
              dir / "start.png");
    if (!start) {
        GTEST_SKIP() << "no OpenGL here";
    }
    const fs::path script = WriteScript(dir, away);
    const std::optional<Picture> later =
        Shoot("--at-frame 300 --input " + script.string() + " --data-dir " + data.string(),
              dir / "away.png");
    ASSERT_TRUE(later);

    // The arrow stands 90 reference units (45 pixels at 540 wide) in from the edge and is
    // 100 units (50 pixels) across: all of it lies within 90 pixels of the edge.
    const ArrowPixels none = FindArrow(*start, 90);
    EXPECT_EQ(none.atTheEdge + none.inside, 0);
    const ArrowPixels arrow = FindArrow(*later, 90);
    EXPECT_GT(arrow.atTheEdge, 200);
    EXPECT_EQ(arrow.inside, 0);
}

}  // namespace
