/*
 * Loads a small logo scene in a test world and checks the frame settings, the fade of the logo and
 * the move to the next scene. SetUp registers the scenes logo and game in build order; the logo
 * pointer is filled in when a test loads the first one. It is of use while that scene is loaded,
 * as its object is gone once game opens.
 */
#include "flow/logo_scene_controller.h"

#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "platform/tween/tween_system.h"

namespace sky::test {
namespace {

class LogoSceneTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        Application::targetFrameRate() = -1;
        Application::vSyncCount() = 1;
        world.RegisterScene("logo", [this](World& w) {
            GameObject* root = w.CreateGameObject("Logo");
            // The root stays inactive while it is put together, so logoImage is set before the
            // controller becomes active.
            root->SetActive(false);
            logo = root->AddComponent<Image>();
            logo->SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
            root->AddComponent<LogoSceneController>()->logoImage = logo;
            root->SetActive(true);
        });
        world.RegisterScene("game", [](World& w) { w.CreateGameObject("Game"); });
        world.SetBuildOrder({"logo", "game"});
    }
    float Alpha() const { return logo->color().a; }

    Image* logo = nullptr;
};

TEST_F(LogoSceneTest, SetsTheFramePolicyAndTheTweenRoomAtCreation) {
    world.LoadScene("logo");
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(Application::vSyncCount(), 0);
    EXPECT_GE(world.System<TweenSystem>().capacity(), 250u);
    EXPECT_EQ(world.System<TweenSystem>().sequenceCapacity(), 25u);
}

TEST_F(LogoSceneTest, ShowsTheLogoForFourSecondsThenOpensTheNextScene) {
    world.LoadScene("logo");
    struct Moment {
        int frames;  // of 0.125 s, after the first, in which the fade starts
        float alpha;
    };
    Frames(1);
    int elapsed = 0;
    for (const Moment m : {Moment{8, 0.0f}, Moment{12, 0.5f}, Moment{16, 1.0f}, Moment{24, 1.0f}}) {
        // The frame counts share one start, so the steps are 8, 4, 4 and 8 frames. The 31 below is
        // 3.875 s, and one frame more makes the full 4 s.
        Frames(m.frames - elapsed);
        elapsed = m.frames;
        EXPECT_NEAR(Alpha(), m.alpha, 1e-4f) << m.frames * kFrame << " s";
    }
    EXPECT_EQ(world.activeSceneName(), "logo");
    Frames(31 - elapsed);
    EXPECT_GT(Alpha(), 0.0f);
    EXPECT_EQ(world.activeSceneName(), "logo");
    Frames(1);
    EXPECT_EQ(world.activeSceneName(), "game");
    EXPECT_NE(world.Find("Game"), nullptr);
    EXPECT_EQ(world.Find("Logo"), nullptr);
}

}  // namespace
}  // namespace sky::test
