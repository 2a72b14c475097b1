#pragma once
// A fresh process for the game flow: the class-level state of the loader, the game state, the
// player statistics and the pools cleared, the settings store empty and in memory, haptics
// recorded, the random stream seeded, and a world stepped by an exact frame time. Helpers build
// small level templates in code or open the shipped game scene, and count the haptics played
// and the events traced.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "flow/game_manager.h"
#include "flow/game_reference_holder.h"
#include "flow/level_loader.h"
#include "flow/player_stats.h"
#include "platform/core/project_settings.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/data/assets.h"
#include "platform/haptics/haptics.h"
#include "platform/haptics/recording_haptic_backend.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "player/player_controller.h"
#include "services/object_pooler.h"
#include "support/numbered_name.h"
#include "ui/ui_manager.h"

namespace sky::test {

// The parts every level needs, as the children of a level's root: the managers, the shipped
// vehicle (steering over the Ground layer) and the shipped level UI.
inline constexpr const char* kMinimalPlaySet = R"(
    {"name": "Managers",
     "components": [
       {"type": "GameManager",
        "player": {"ref": "Player/Vehicle", "component": "PlayerController"}},
       {"type": "GameReferenceHolder",
        "playerController": {"ref": "Player/Vehicle", "component": "PlayerController"},
        "cameraGameobject": {"ref": "Player/CameraRig/Camera"},
        "cameraComponent": {"ref": "Player/CameraRig/Camera", "component": "Camera"}}]},
    {"template": "templates/vehicle/vehicle.json",
     "overrides": {"Vehicle": {"components": {"PlayerController": {"aimLayer": ["Ground"]}}}}},
    {"template": "templates/ui/level_ui.json"})";

inline void ResetFlowState() {
    PlayerStats::Reset();
    LevelLoader::Reset();
    GameManager::Reset();
    ObjectPooler::Reset();
    SettingsStore::Shared().Close();
    Haptics::Reset();
    Random::InitState(0);
    Assets::Get().SetLevelOverride({});
}

class FlowTest : public ::testing::Test {
protected:
    // Exact in binary, so sums of frames land on the durations the tests use.
    static constexpr float kFrame = 0.125f;

    void SetUp() override {
        ResetFlowState();
        // Other suites put the project settings back to the defaults; the shipped data names
        // the project's tags and layers.
        Assets::Get().LoadProject();
    }
    void TearDown() override {
        ResetFlowState();
        ProjectSettings::Reset();
    }

    void Frames(int count, float frame = kFrame) {
        for (int i = 0; i < count; ++i) {
            world.Step(frame);
        }
    }

    // The smallest level the loader takes: the level's managers, the shipped vehicle and level
    // UI, no map, and the objects of more (", {...}" each). Its copies carry its name.
    TemplateRef LevelTemplate(const std::string& name, const std::string& more = "") {
        const std::string file = "levels/" + name + ".json";
        return Keep(file,
                    Assets::Get().BuildFromText(
                        std::string(R"({"children": [)") + kMinimalPlaySet + more + "]}", file));
    }
    // The level's managers, for the suites that build a partial level in code: a running level
    // always has them, and reading one that is missing is an error. The game state is left as
    // the test set it; vehicle may be null.
    GameManager* AddGameManager(PlayerController* vehicle = nullptr) {
        const GameState state = GameManager::gameState;
        GameObject* object = world.CreateGameObject("GameManager");
        object->SetActive(false);
        auto* manager = object->AddComponent<GameManager>();
        manager->player = vehicle;
        object->SetActive(true);
        GameManager::gameState = state;
        return manager;
    }
    GameReferenceHolder* AddReferences(PlayerController* vehicle = nullptr) {
        auto* holder = world.CreateGameObject("References")->AddComponent<GameReferenceHolder>();
        holder->playerController = vehicle;
        return holder;
    }
    // The shipped level UI, whose UIManager shows banners, icons and money.
    GameObject* AddLevelUi() {
        return world.Instantiate(Assets::Get().LoadTemplate("templates/ui/level_ui.json"));
    }
    // An empty template (a pooled object, or a level the loader must refuse).
    TemplateRef PlainTemplate(const std::string& name) {
        return Keep("templates/" + name + ".json", GameObject::CreateTemplate(name));
    }
    std::vector<TemplateRef> LevelTemplates(int count) {
        std::vector<TemplateRef> list;
        for (int i = 0; i < count; ++i) {
            list.push_back(LevelTemplate(NumberedName("L", i)));
        }
        return list;
    }
    // A loader over the given templates; it wakes (and loads the first level) on return.
    LevelLoader* StartLoader(std::vector<TemplateRef> levels, bool random = true) {
        GameObject* game = world.CreateGameObject("Game");
        game->SetActive(false);
        auto* loader = game->AddComponent<LevelLoader>();
        loader->levels = std::move(levels);
        loader->randomLevelsAfterMaxLevel = random;
        game->SetActive(true);
        return loader;
    }
    // The shipped game scene with its first level, after the level's first frame.
    void OpenGameScene() {
        Assets::Get().InstantiateScene(world, "game");
        Frames(1);
    }
    static std::string CurrentLevelName() {
        GameObject* level = LevelLoader::CurrentLevel.Get();
        return level != nullptr ? level->name() : "";
    }
    static std::size_t HapticCount() { return Haptics::Recording()->Total(); }
    // The haptics of that style among the kept recent ones.
    static std::size_t HapticsOf(HapticStyle style) {
        std::size_t count = 0;
        for (HapticStyle played : Haptics::Recording()->Played()) {
            count += played == style ? 1 : 0;
        }
        return count;
    }
    // The trace events of that name, from the test's start.
    std::vector<nlohmann::json> Events(const std::string& name) const {
        std::vector<nlohmann::json> found;
        for (const nlohmann::json& line : trace) {
            if (line["ev"] == name) {
                found.push_back(line);
            }
        }
        return found;
    }

    World world;
    // The trace lines of the test, for the tests that read them.
    std::vector<nlohmann::json> trace;
    ScopedTraceSink traceSink{[this](const nlohmann::json& line) { trace.push_back(line); }};

private:
    TemplateRef Keep(const std::string& path, std::unique_ptr<GameObject> root) {
        auto asset = std::make_unique<TemplateAsset>(path);
        asset->SetRoot(std::move(root));
        assets_.push_back(std::move(asset));
        return TemplateRef(assets_.back().get());
    }

    std::vector<std::unique_ptr<TemplateAsset>> assets_;
};

}  // namespace sky::test
