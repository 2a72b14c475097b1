/*
 * Checks that adding StartInPlay leaves the game state at Start, and that the first frame moves it
 * to InGame with a single state event in the trace.
 */
#include "flow/start_in_play.h"

#include <gtest/gtest.h>

#include "flow_fixture.h"

namespace sky::test {
namespace {

using StartInPlayTest = FlowTest;

TEST_F(StartInPlayTest, PutsTheGameInPlayWhenItsSceneStarts) {
    world.CreateGameObject("Managers")->AddComponent<StartInPlay>();
    EXPECT_EQ(GameManager::gameState, GameState::Start);
    Frames(1);
    EXPECT_EQ(GameManager::gameState, GameState::InGame);
    const std::vector<nlohmann::json> states = Events("state");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["state"], "InGame");
}

}  // namespace
}  // namespace sky::test
