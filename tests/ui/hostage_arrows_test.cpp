/*
 * Checks the arrows that point to hostages off the screen, first as plain geometry and then in the
 * running level. The geometry cases give Place a projected point, a screen size and a margin, with
 * no scene behind them. The level test moves every hostage out of view and then turns one
 * hostage's colliders off, counting the active arrows after a frame each time.
 */
#include "ui/hostage_arrows.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/collider.h"
#include "ui_fixture.h"

namespace sky::test {
namespace {

TEST(HostageArrowPlace, AnArrowStandsAtTheEdgeOnTheLineFromTheCentreAndPointsOut) {
    struct Case {
        const char* name;
        Vector3 point;  // screen pixels, z the depth
        bool shown;
        Vector2 position;
        float degrees;
    };
    // With a 540x960 screen and a margin of 45, an arrow may stand up to 225 pixels sideways and
    // 435 pixels up or down from the centre (270, 480). For x = 1000 the offset 730 shrinks to
    // 225, giving 495. Zero degrees points up and positive angles turn to the left, so right is
    // -90.
    const Case cases[] = {
        {"on the screen", {270, 480, 10}, false, {0, 0}, 0},
        {"on the screen's corner", {540, 960, 10}, false, {0, 0}, 0},
        {"to the right", {1000, 480, 10}, true, {495, 480}, -90},
        {"above", {270, 2000, 10}, true, {270, 915}, 0},
        // The nearer edge stops it: the left one, 225 pixels in from the centre.
        {"down and to the left",
         {-1000, -1000, 10},
         true,
         {45, 480 - 1480.0f * 225 / 1270},
         139.37f},
        // Behind the camera the projection is mirrored: right of the centre means left.
        {"behind, right of the centre", {370, 480, -5}, true, {45, 480}, 90},
        {"straight behind", {270, 480, -5}, true, {270, 45}, -180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HostageArrows::Placement placement = HostageArrows::Place(c.point, {540, 960}, 45);
        EXPECT_EQ(placement.shown, c.shown);
        if (!c.shown) {
            continue;
        }
        EXPECT_NEAR(placement.position.x, c.position.x, 1e-3f);
        EXPECT_NEAR(placement.position.y, c.position.y, 1e-3f);
        EXPECT_NEAR(placement.degrees, c.degrees, 1e-2f);
    }
}

using HostageArrowsTest = UIManagerTest;

TEST_F(HostageArrowsTest, AHostageOutOfViewHasAnArrowUntilItIsTaken) {
    std::vector<GameObject*> hostages;
    world.FindGameObjectsWithTag("Hostage", hostages);
    ASSERT_FALSE(hostages.empty());
    const auto& arrows = LevelLoader::CurrentLevel->Find("Canvas/InGameUI/HostageArrows")
                             ->GetComponent<HostageArrows>()
                             ->arrows;
    // Every hostage can be out of view at once, so the pool must hold an arrow for each or the
    // later counts could not be met.
    ASSERT_GE(arrows.size(), hostages.size());
    const auto shownArrows = [&] {
        int shown = 0;
        for (const Ref<Image>& arrow : arrows) {
            shown += arrow->gameObject().activeSelf() ? 1 : 0;
        }
        return shown;
    };
    Play();
    Frames(1);
    EXPECT_EQ(shownArrows(), 0) << "the first level starts with its hostages in view";

    for (GameObject* hostage : hostages) {
        hostage->transform().SetPosition(Vector3(400.0f, 0.0f, 400.0f));
    }
    Frames(1);
    EXPECT_EQ(shownArrows(), static_cast<int>(hostages.size()));

    // Taken: the rescue turns the hostage's colliders off.
    std::vector<Collider*> colliders;
    hostages[0]->GetComponents(colliders);
    for (Collider* collider : colliders) {
        collider->SetEnabled(false);
    }
    Frames(1);
    EXPECT_EQ(shownArrows(), static_cast<int>(hostages.size()) - 1);
}

}  // namespace
}  // namespace sky::test
