// The AI toolkit's example scene, run for a minute of game time: headless through the
// executable, and in this process with a look at every pawn along the way.
#include <gtest/gtest.h>

#include "support/run_skyhook.h"

#include <string>

#include <nlohmann/json.hpp>

#include "ai/pawn/pawn_controller.h"
#include "platform/core/project_settings.h"
#include "platform/core/random.h"
#include "platform/core/trace.h"
#include "platform/data/assets.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

TEST(PawnScene, AHeadlessMinuteSpawnsTargetsAndPawnsStrikeThem) {
    const test::RunResult run =
        test::RunSkyhook("--headless --scene pawns --seconds 60 --trace - --data-dir " +
                             test::FreshTempDir("pawns").string(),
                         false);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // With standard error left out, the log holds whatever output was not a trace event.
    EXPECT_EQ(run.log, "") << "every line is a trace event";
    EXPECT_TRUE(run.Events("error").empty()) << run.output;
    const std::vector<nlohmann::json> spawned = run.Events("target_spawned");
    for (const nlohmann::json& line : spawned) {
        EXPECT_EQ(line["position"].size(), 3u);
    }
    const std::vector<nlohmann::json> struck = run.Events("target_struck");
    for (const nlohmann::json& line : struck) {
        // A strike has to name the pawn that made it.
        EXPECT_TRUE(line["pawn"].is_string());
    }
    EXPECT_GE(spawned.size(), 14u);
    EXPECT_GE(struck.size(), 1u);
}

TEST(PawnScene, NoPawnIsEverLeftInAnImpossibleState) {
    // The settings are shared by the whole process, so they are reset before the scene and again
    // after it, to keep tests from affecting each other.
    ProjectSettings::Reset();
    // A fixed seed makes the random choices repeat from run to run.
    Random::InitState(0);
    Assets assets{SKYHOOK_ASSETS_DIR};
    World world;
    int struck = 0;
    std::vector<std::string> errors;
    // The sink writes to struck and errors by reference, so both are declared before it and
    // outlive it. It is in place before the scene is instantiated, so errors raised while loading
    // count too.
    ScopedTraceSink sink([&](const nlohmann::json& line) {
        if (line["ev"] == "target_struck") {
            ++struck;
        } else if (line["ev"] == "error") {
            errors.push_back(line.dump());
        }
    });
    assets.InstantiateScene(world, "pawns");
    std::vector<PawnController*> pawns;
    // 3600 steps of 1/60 s make the 60 s of game time.
    for (int frame = 0; frame < 3600; ++frame) {
        world.Step(1.0f / 60.0f);
        // Emptied so that the size check counts this frame's pawns alone.
        pawns.clear();
        world.FindObjectsOfType<PawnController>(pawns);
        ASSERT_EQ(pawns.size(), 3u);
        for (PawnController* pawn : pawns) {
            const Blackboard& board = *pawn->blackboard;
            Transform* target = pawn->target.Get();
            // The blackboard holds its own copy of the pawn's target, and both must agree after
            // every step, including when there is no target and isSeeTarget must be false.
            ASSERT_EQ(board.GetTransformValue("target"), target) << pawn->name();
            ASSERT_EQ(board.GetBoolValue("isSeeTarget"), target != nullptr) << pawn->name();
            ASSERT_TRUE(pawn->GetComponent<NavMeshAgent>()->isOnNavMesh()) << pawn->name();
        }
    }
    // The message is evaluated when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_GE(struck, 1);
    ProjectSettings::Reset();
}

}  // namespace
}  // namespace sky
