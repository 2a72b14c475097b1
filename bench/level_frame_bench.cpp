// One frame of the shipped game scene: its first level on the start screen and in flight, every
// shipped level in play, level 5's content tiled many times over, and the AI toolkit's pawn
// scene: the whole frame loop, with the allocations it makes per frame. "In play" means the
// tutorial already seen, the game started and the finger held and circling, so that the vehicle
// keeps steering, flying and banking over the level while its sentries watch it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "flow/game_manager.h"
#include "flow/level_loader.h"
#include "game/stored_progress.h"
#include "platform/data/assets.h"
#include "platform/input/pointer.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kWarmFrames = 300;  // past the load, the first spawns and the first shots

void RunScene(benchmark::State& state, const char* scene) {
    sky::World world;
    sky::Assets::Get().RegisterJsonScenes(world);
    world.LoadScene(scene);
    for (int i = 0; i < kWarmFrames; ++i) {
        world.Step(kStep);
    }
    sky::bench::AllocationScope allocations;
    for (auto _ : state) {
        world.Step(kStep);
    }
    allocations.Report(state);
}

void BM_LevelFrameGame(benchmark::State& state) {
    RunScene(state, "game");
}
BENCHMARK(BM_LevelFrameGame);

// The game scene in play: the tutorial marked as seen (a first run's tutorial page freezes the
// game), the level's content copied `tiles` times side by side on a square grid with the
// vehicle over the first copy, the game started and the finger circling.
class PlayedLevel {
public:
    PlayedLevel(const sky::TemplateRef* level, int tiles) {
        sky::SettingsStore::Shared().SetInt(sky::kTutorialKey, 1);
        if (level != nullptr) {
            sky::Assets::Get().SetLevelOverride({*level});
        }
        sky::Assets::Get().RegisterJsonScenes(world_);
        world_.LoadScene("game");
        world_.Step(kStep);
        TileLevel(tiles);
        sky::GameManager::Instance->StartGame();
        sky::Pointer::Reset();
        sky::Pointer::Press(270.0f, 480.0f);
        for (int i = 0; i < kWarmFrames; ++i) {
            Frame();
        }
    }
    ~PlayedLevel() {
        sky::Pointer::Reset();
        sky::Assets::Get().SetLevelOverride({});
        sky::SettingsStore::Shared().DeleteKey(sky::kTutorialKey);
    }
    PlayedLevel(const PlayedLevel&) = delete;
    PlayedLevel& operator=(const PlayedLevel&) = delete;

    void Frame() {
        const float angle = static_cast<float>(frame_++) * 0.05f;
        sky::Pointer::BeginFrame();
        sky::Pointer::Move(270.0f + 120.0f * std::cos(angle), 480.0f + 120.0f * std::sin(angle));
        world_.Step(kStep);
    }

private:
    // Copies the level's content (its ground, props, patrol paths, sentries, hostages and
    // chests), not the one game around it: its vehicle, managers, sun and screens stay single,
    // as in a level that is simply bigger. The content is gathered under one object first, so
    // that each copy's patrols follow the copy's own paths.
    void TileLevel(int tiles) {
        sky::GameObject* live = sky::LevelLoader::CurrentLevel.Get();
        if (live == nullptr || tiles <= 1) {
            return;
        }
        sky::GameObject& content = *world_.CreateGameObject("Content", &live->transform());
        for (const char* name : {"Ground", "Surround", "Props", "Paths", "Enemies", "Rescue"}) {
            if (sky::Transform* part = live->transform().Find(name)) {
                part->SetParent(&content.transform());
            }
        }
        constexpr float kSpacing = 60.0f;  // a level's ground is 55 m across
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(tiles))));
        for (int i = 1; i < tiles; ++i) {
            const sky::Vector3 offset(kSpacing * static_cast<float>(i % side), 0.0f,
                                      kSpacing * static_cast<float>(i / side));
            world_.Instantiate(content, content.transform().position() + offset,
                               content.transform().rotation(), &live->transform());
        }
    }

    sky::World world_;
    int frame_ = 0;
};

void RunPlayed(benchmark::State& state, const sky::TemplateRef* level, int tiles) {
    PlayedLevel played(level, tiles);
    sky::bench::AllocationScope allocations;
    for (auto _ : state) {
        played.Frame();
    }
    allocations.Report(state);
}

// The first level in flight.
void BM_LevelFrameInFlight(benchmark::State& state) {
    RunPlayed(state, nullptr, 1);
}
BENCHMARK(BM_LevelFrameInFlight);

// Level 5 (six sentries, two of them patrolling, and their radar gauges) in play.
void BM_LevelFrameSentries(benchmark::State& state) {
    const sky::TemplateRef level = sky::Assets::Get().LoadTemplateRef("levels/level05.json");
    RunPlayed(state, &level, 1);
}
BENCHMARK(BM_LevelFrameSentries);

// Level 5's content tiled k times: the cost should grow linearly with k.
void BM_LevelFrameScale(benchmark::State& state) {
    const sky::TemplateRef level = sky::Assets::Get().LoadTemplateRef("levels/level05.json");
    RunPlayed(state, &level, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_LevelFrameScale)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_LevelFramePawns(benchmark::State& state) {
    RunScene(state, "pawns");
}
BENCHMARK(BM_LevelFramePawns);

}  // namespace

namespace sky::bench {

// BM_LevelFramePlay/N for the N-th level file of the shipped levels folder, in name order, so
// that a level added there is measured without a change here.
void RegisterLevelPlayBenchmarks() {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path folder = Assets::Get().root() / "levels";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string assetPath = "levels/" + files[i].filename().string();
        benchmark::RegisterBenchmark(("BM_LevelFramePlay/" + std::to_string(i + 1)).c_str(),
                                     [assetPath](benchmark::State& state) {
                                         const TemplateRef level =
                                             Assets::Get().LoadTemplateRef(assetPath);
                                         RunPlayed(state, &level, 1);
                                     })
            ->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace sky::bench
