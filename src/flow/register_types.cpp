/*
 * Describes the flow components, records and enums to the type registry by name, together with the
 * fields and operations that can be reached through it. The names are plain strings beside the
 * member pointers, so renaming a C++ member does not rename its registered counterpart, and data
 * written with the old string depends on it staying as it is. Modifiers such as NonNull and
 * ArgRange follow the field or operation they qualify, so their place in the chain matters.
 */
#include "flow/register_types.h"

#include "flow/final_scene_controller.h"
#include "flow/game_manager.h"
#include "flow/game_reference_holder.h"
#include "flow/hostages_manager.h"
#include "flow/level_loader.h"
#include "flow/level_properties.h"
#include "flow/logo_scene_controller.h"
#include "flow/start_in_play.h"
#include "game/game_state.h"
#include "game/level_load_type.h"
#include "platform/data/type_registry.h"
#include "player/player_controller.h"

namespace sky {

void RegisterFlowTypes(TypeRegistry& registry) {
    // A false answer ends the call before anything is declared.
    if (!registry.BeginFolder("flow")) {
        return;
    }
    registry.Declare<FinalSceneController, Behaviour>("FinalSceneController")
        .Op("StartFinalScene", &FinalSceneController::StartFinalScene);

    // ArgRange takes a zero-based argument index, then the lowest and highest value. For
    // MakeSlowMotion, index 0 is the hold time and index 1 the time scale; moving a parameter
    // means moving its range too.
    registry.Declare<GameManager, Behaviour>("GameManager")
        .Field("player", &GameManager::player)
        .NonNull()  // the level check requires the vehicle here
        .Field("winMoney", &GameManager::winMoney)
        .Field("OnMoneyEarned", &GameManager::OnMoneyEarned)
        .Field("OnLevelEarnings", &GameManager::OnLevelEarnings)
        .Op("StartGame", &GameManager::StartGame)
        .Op("ContinueGame", &GameManager::ContinueGame)
        .StaticOp("EndGame", &GameManager::EndGame)
        .StaticOp("EarnMoney", &GameManager::EarnMoney)
        .StaticOp("GamePauseState", &GameManager::GamePauseState)
        .ArgRange(2, 0, 3600)  // the pause eases in over at most an hour of real time
        .StaticOp("MakeSlowMotion", &GameManager::MakeSlowMotion)
        .ArgRange(0, 0, 3600)  // held for at most an hour of real time
        .ArgRange(1, 0, 10);   // a time scale from stopped to ten times as fast

    registry.Declare<GameReferenceHolder, Behaviour>("GameReferenceHolder")
        .Field("cameraGameobject", &GameReferenceHolder::cameraGameobject)
        .Field("playerController", &GameReferenceHolder::playerController)
        .NonNull()  // the level check requires the vehicle here
        .Field("cameraComponent", &GameReferenceHolder::cameraComponent)
        .NonNull();

    // Uses the same table as GameStateName, so registered names and traced names stay equal.
    registry.Enum<GameState>("GameState", kGameStateNames);

    registry.Declare<HostagesManager, Behaviour>("HostagesManager")
        .Field("hostageMoney", &HostagesManager::hostageMoney)
        .StaticOp("CollectHostage", &HostagesManager::CollectHostage);

    registry.Enum<LevelLoadType>("LevelLoadType", kLevelLoadTypeNames);

    // LoadLevel has no range here because the valid indices depend on the play list; the method
    // tests its index itself. Empty entries in levels are likewise refused by the loader's own
    // check when it wakes.
    registry.Declare<LevelLoader, Behaviour>("LevelLoader")
        .Field("levels", &LevelLoader::levels)
        .Field("randomLevelsAfterMaxLevel", &LevelLoader::randomLevelsAfterMaxLevel)
        .Field("levelProperties", &LevelLoader::levelProperties)
        .Op("NextLevel", &LevelLoader::NextLevel)
        .Op("RestartLevel", &LevelLoader::RestartLevel)
        .Op("LoadLevel", &LevelLoader::LoadLevel);

    // A plain record with no Behaviour base: it is the element type of the loader's
    // levelProperties list, not a component.
    registry.Declare<LevelProperties>("LevelProperties")
        .Field("level", &LevelProperties::level)
        .Field("perLevel", &LevelProperties::perLevel)
        .Field("changedProperties", &LevelProperties::changedProperties)
        .Field("intValue", &LevelProperties::intValue)
        .Field("floatValue", &LevelProperties::floatValue)
        .Field("stringValue", &LevelProperties::stringValue);

    // The controller dereferences logoImage without a test in both fades, so the reference has to
    // be filled in.
    registry.Declare<LogoSceneController, Behaviour>("LogoSceneController")
        .Field("logoImage", &LogoSceneController::logoImage)
        .NonNull();

    registry.Declare<StartInPlay, Behaviour>("StartInPlay");
}

}  // namespace sky
