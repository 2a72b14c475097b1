// Every shipped level with sentries can be lost: the vehicle is steered by pointer strokes into
// the cone of a standing sentry and left hovering there until its health runs out. The strokes
// are worked out from the level file: a sentry whose line of fire to the hover point crosses
// no prop (crates and houses stop bullets) is chosen, the first stroke is aimed with the camera
// as it starts (looking along +z), and the rest push straight ahead, where the camera turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_skyhook.h"

namespace {

namespace fs = std::filesystem;

// The steering: a pixel of drag moves the steering point 0.0125 units to the camera's right,
// or 0.0125 along its forward axis, whose ground share is about 0.57 under the camera's tilt.
constexpr double kUnitsPerPixel = 0.0125;
constexpr double kForwardShare = 0.57;
constexpr double kMaxSideUnits = 5.75;    // a 460-pixel stroke across the 540-pixel window
constexpr double kMaxForwardUnits = 6.1;  // an 860-pixel stroke up the 960-pixel window
constexpr int kFrames = 1800;             // 30 s: every shipped level is lost well before

struct Point {
    double x = 0.0;
    double z = 0.0;
};

struct Sentry {
    std::string name;
    Point at;
    double yawDegrees = 0.0;
};

struct Obstacle {
    Point at;
    double radius = 0.0;
};

// A file that is not JSON reads as discarded (listed, so that its test fails, not the listing).
nlohmann::json ReadLevel(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// Visits every object of a level file, templates included as the file names them.
template <typename Visit>
void ForEachObject(const nlohmann::json& object, const Visit& visit) {
    visit(object);
    if (const auto children = object.find("children"); children != object.end()) {
        for (const nlohmann::json& child : *children) {
            ForEachObject(child, visit);
        }
    }
}

std::string TemplateOf(const nlohmann::json& object) {
    const auto it = object.find("template");
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A transform's [x, y, z] entry (a missing one reads as zeros, as the loader takes it).
std::vector<double> TransformEntry(const nlohmann::json& object, const char* key) {
    const auto transform = object.find("transform");
    if (transform == object.end() || !transform->is_object() || !transform->contains(key)) {
        return {0.0, 0.0, 0.0};
    }
    const nlohmann::json& entry = (*transform)[key];
    const bool threeNumbers = entry.is_array() && entry.size() == 3 &&
                              std::all_of(entry.begin(), entry.end(),
                                          [](const nlohmann::json& v) { return v.is_number(); });
    return threeNumbers ? entry.get<std::vector<double>>() : std::vector<double>{0.0, 0.0, 0.0};
}

Point PositionOf(const nlohmann::json& object) {
    const std::vector<double> p = TransformEntry(object, "position");
    return {p[0], p[2]};
}

bool Walks(const nlohmann::json& object) {
    const auto added = object.find("addComponents");
    return added != object.end() &&
           std::any_of(added->begin(), added->end(), [](const nlohmann::json& component) {
               return component.value("type", "") == "PathFollower";
           });
}

// The sentries that stand still, in file order.
std::vector<Sentry> StandingSentries(const nlohmann::json& level) {
    std::vector<Sentry> found;
    ForEachObject(level, [&](const nlohmann::json& object) {
        if (TemplateOf(object).starts_with("templates/enemies/") && !Walks(object)) {
            found.push_back({object.value("name", ""), PositionOf(object),
                             TransformEntry(object, "rotation")[1]});
        }
    });
    return found;
}

// Props stop bullets: houses, containers and walls widely, the others closely.
std::vector<Obstacle> Props(const nlohmann::json& level) {
    std::vector<Obstacle> found;
    ForEachObject(level, [&](const nlohmann::json& object) {
        const std::string path = TemplateOf(object);
        if (path.starts_with("templates/props/")) {
            const bool wide = path.find("house") != std::string::npos ||
                              path.find("cargo") != std::string::npos ||
                              path.find("wall") != std::string::npos;
            found.push_back({PositionOf(object), wide ? 3.5 : 1.5});
        }
    });
    return found;
}

bool LineIsClear(Point from, Point to, const std::vector<Obstacle>& obstacles) {
    const double vx = to.x - from.x;
    const double vz = to.z - from.z;
    const double length2 = vx * vx + vz * vz;
    for (const Obstacle& o : obstacles) {
        const double t =
            std::clamp(((o.at.x - from.x) * vx + (o.at.z - from.z) * vz) / length2, 0.0, 1.0);
        if (std::hypot(from.x + t * vx - o.at.x, from.z + t * vz - o.at.z) < o.radius) {
            return false;
        }
    }
    return true;
}

struct Hover {
    Sentry sentry;
    Point at;
};

// A point inside a standing sentry's cone with a clear line of fire, if the level has one.
std::optional<Hover> HoverPoint(const nlohmann::json& level) {
    const std::vector<Obstacle> obstacles = Props(level);
    for (const Sentry& sentry : StandingSentries(level)) {
        const double yaw = sentry.yawDegrees * std::numbers::pi / 180.0;
        for (const double reach : {3.5, 2.5, 4.5}) {
            const Point at{sentry.at.x + reach * std::sin(yaw),
                           sentry.at.z + reach * std::cos(yaw)};
            if (LineIsClear(sentry.at, at, obstacles)) {
                return Hover{sentry, at};
            }
        }
    }
    return std::nullopt;
}

std::string Stroke(int frame, double right, double up) {
    const auto x0 = static_cast<int>(std::lround(270.0 - right / 2.0));
    const auto y0 = static_cast<int>(std::lround(480.0 + up / 2.0));
    return sky::test::DragScript(frame, x0, y0, static_cast<int>(std::lround(right)),
                                 -static_cast<int>(std::lround(up)), 1);
}

// Play, one aimed stroke from the start at the origin, then strokes straight ahead.
std::string FlyTo(Point target) {
    std::string script = sky::test::TapScript(10, "Canvas/StartUI/PlayButton");
    const double distance = std::hypot(target.x, target.z);
    const double bearing = std::atan2(target.x, target.z);
    const double reach =
        std::min({distance, kMaxSideUnits / std::max(std::abs(std::sin(bearing)), 1e-6),
                  kMaxForwardUnits / std::max(std::abs(std::cos(bearing)), 1e-6)});
    script += Stroke(40, reach * std::sin(bearing) / kUnitsPerPixel,
                     reach * std::cos(bearing) / kUnitsPerPixel / kForwardShare);
    const double left = distance - reach;
    const int strokes = static_cast<int>(std::ceil(left / kMaxForwardUnits - 0.01));
    for (int i = 0; i < strokes; ++i) {
        script += Stroke(130 + 60 * i, 0.0, left / strokes / kUnitsPerPixel / kForwardShare);
    }
    return script;
}

std::vector<std::string> LevelsWithSentries() {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(SKYHOOK_ASSETS_DIR) / "levels")) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        const nlohmann::json level = ReadLevel(entry.path());
        if (level.is_discarded() || !StandingSentries(level).empty()) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

class ShippedLevelLoss : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedLevelLoss, HoveringInASentrysConeEndsTheLevelLost) {
    const std::string& file = GetParam();
    const nlohmann::json level = ReadLevel(fs::path(SKYHOOK_ASSETS_DIR) / "levels" / file);
    ASSERT_FALSE(level.is_discarded()) << file << " is not JSON";
    const std::optional<Hover> hover = HoverPoint(level);
    ASSERT_TRUE(hover.has_value()) << file << ": no standing sentry has a clear line of fire";

    const fs::path dir = sky::test::FreshTempDir("loss-" + file);
    const sky::test::RunResult run =
        sky::test::PlayGame({.dir = dir,
                             .script = FlyTo(hover->at),
                             .frames = kFrames,
                             .data = sky::test::TutorialSeenDataDir(dir),
                             .levels = sky::test::ShippedLevelsDir(dir, {file})});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Events("error").empty()) << run.output;

    const std::vector<nlohmann::json> ends = run.Events("game_end");
    ASSERT_EQ(ends.size(), 1u) << file << ": flown to " << hover->sentry.name << " and left there";
    EXPECT_EQ(ends.front()["win"], false);
    const std::vector<nlohmann::json> hits = run.Events("damage", "target", "Vehicle");
    ASSERT_FALSE(hits.empty());
    EXPECT_LE(hits.back()["health"].get<double>(), 0.0);  // a sniper's 15 may pass zero
    EXPECT_EQ(hits.back()["frame"], ends.front()["frame"]);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLevelLoss, ::testing::ValuesIn(LevelsWithSentries()),
                         [](const auto& info) { return fs::path(info.param).stem().string(); });

}  // namespace
