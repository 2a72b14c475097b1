// The stress scene, run in this process for ten seconds of game time: everything it promises
// is there and alive while it plays, and nothing fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ai/pawn/pawn_controller.h"
#include "combat/bullet_controller.h"
#include "combat/enemy_base.h"
#include "flow/game_manager.h"
#include "platform/core/project_settings.h"
#include "platform/core/random.h"
#include "platform/core/trace.h"
#include "platform/data/assets.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "services/object_pooler.h"

namespace sky {
namespace {

// Gathers the world's current objects of one type. The world still owns them, so the list is taken
// anew after stepping and not kept across frames.
template <class T>
std::vector<T*> Live(const World& world) {
    std::vector<T*> found;
    world.FindObjectsOfType<T>(found);
    return found;
}

TEST(StressScene, TenSecondsKeepEverySentryBulletCrateAndPawnInPlay) {
    // Settings and random state are global to the process; resetting and seeding them first makes
    // the run independent of earlier tests.
    ProjectSettings::Reset();
    Random::InitState(0);
    Assets assets{SKYHOOK_ASSETS_DIR};
    World world;
    std::vector<std::string> errors;
    int radarsFilled = 0;
    // Set up before the scene is instantiated, so errors while loading count too. It is declared
    // after the variables it captures and therefore goes away before them.
    ScopedTraceSink sink([&](const nlohmann::json& line) {
        if (line["ev"] == "error") {
            errors.push_back(line.dump());
        } else if (line["ev"] == "radar_filled") {
            ++radarsFilled;
        }
    });
    assets.InstantiateScene(world, "stress");
    std::size_t mostBullets = 0;
    // Ten seconds in frames of 1/30 s: the fixed steps are the same as at 60 Hz, and the
    // frames half as many.
    for (int frame = 1; frame <= 300; ++frame) {
        world.Step(1.0f / 30.0f);
        // Sampling every 15 frames, half a second, gives 20 counts. The true peak can only be
        // higher than the largest of them, which suits a lower bound.
        if (frame % 15 == 0) {
            mostBullets = std::max(mostBullets, Live<BulletController>(world).size());
        }
    }
    std::vector<EnemyBase*> sentries = Live<EnemyBase>(world);
    EXPECT_EQ(sentries.size(), 200u);
    EXPECT_TRUE(std::none_of(sentries.begin(), sentries.end(),
                             [](const EnemyBase* sentry) { return sentry->isDeath; }));
    EXPECT_GE(mostBullets, 400u);
    EXPECT_GE(radarsFilled, 5) << "the sentries along the route see the vehicle and fire";
    int cratesMoving = 0;
    for (const Rigidbody* body : Live<Rigidbody>(world)) {
        if (!body->isKinematic && body->gameObject().CompareTag("Container")) {
            // The whole && chain is the condition of ?:, so a crate adds 1 only when it is awake
            // and faster than 0.05.
            cratesMoving += !body->IsSleeping() && glm::length(body->velocity()) > 0.05f ? 1 : 0;
        }
    }
    EXPECT_GE(cratesMoving, 90) << "the crates still tumble after ten seconds";
    std::vector<PawnController*> pawns = Live<PawnController>(world);
    EXPECT_EQ(pawns.size(), 50u);
    for (const PawnController* pawn : pawns) {
        // Being counted is not enough: a pawn pushed off the mesh would still exist, so each agent
        // is asked.
        EXPECT_TRUE(pawn->GetComponent<NavMeshAgent>()->isOnNavMesh()) << pawn->name();
    }
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // These resets clear state that outlives the test, so that later tests in this process do not
    // inherit it.
    ObjectPooler::Reset();
    GameManager::Reset();
    ProjectSettings::Reset();
}

}  // namespace
}  // namespace sky
