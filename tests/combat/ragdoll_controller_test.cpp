/*
 * Switches a soldier between its two states: animated, with kinematic limbs and a running
 * animator, and simulated, with free limbs and the animator off. MakeSoldier builds the soldier
 * with a chosen start flag, and the tests read the limbs' bodies and the animator after each
 * switch.
 */
#include "combat/ragdoll_controller.h"

#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "platform/anim/animator.h"

namespace sky::test {
namespace {

class RagdollControllerTest : public CombatTest {
protected:
    // A root with an animator, two limbs with bodies below it (one limb inactive).
    RagdollController* MakeSoldier(bool startAsRagdoll) {
        GameObject* root = world.CreateGameObject("Soldier");
        // Inactive until the limbs and fields are ready, because the controller collects its
        // bodies when it wakes.
        root->SetActive(false);
        animator = root->AddComponent<Animator>();
        for (const char* name : {"Hips", "Arm", "Spare"}) {
            GameObject* limb = world.CreateGameObject(name);
            limb->transform().SetParent(&root->transform(), false);
            limb->AddComponent<BoxCollider>();
            // Without the start flag the bodies begin non-kinematic, the opposite of the animated
            // state, so finding them kinematic later proves that the controller changed them.
            limb->AddComponent<Rigidbody>()->isKinematic = startAsRagdoll;
            limbs.push_back(limb);
        }
        // Must come before the root is activated, or this limb would be collected with the others.
        limbs[2]->SetActive(false);
        auto* ragdoll = root->AddComponent<RagdollController>();
        ragdoll->animator = animator;
        ragdoll->isRagdoll = startAsRagdoll;
        root->SetActive(true);
        return ragdoll;
    }
    bool Kinematic(int limb) const { return limbs[limb]->GetComponent<Rigidbody>()->isKinematic; }

    Animator* animator = nullptr;
    std::vector<GameObject*> limbs;
};

TEST_F(RagdollControllerTest, SwitchesItsActiveLimbsBetweenAnimatedAndSimulated) {
    RagdollController* ragdoll = MakeSoldier(false);
    EXPECT_EQ(ragdoll->ragdollBodies().size(), 2u) << "the inactive limb is not collected";
    EXPECT_TRUE(Kinematic(0));
    EXPECT_TRUE(animator->enabled());

    ragdoll->EnableRagdoll();
    EXPECT_TRUE(ragdoll->IsRagdoll());
    EXPECT_FALSE(Kinematic(0));
    EXPECT_FALSE(Kinematic(1));
    EXPECT_FALSE(animator->enabled());
    // Taken after the switch but before any frame, so the drop measured below comes from the
    // simulation alone.
    const float hipsHeight = limbs[0]->transform().position().y;
    Frames(2);
    EXPECT_LT(limbs[0]->transform().position().y, hipsHeight) << "simulated limbs fall";

    ragdoll->DisableRagdoll();
    EXPECT_FALSE(ragdoll->IsRagdoll());
    EXPECT_TRUE(Kinematic(0));
    EXPECT_TRUE(Kinematic(1));
    EXPECT_TRUE(animator->enabled());
}

TEST_F(RagdollControllerTest, StartingAsARagdollOnlyStopsTheAnimator) {
    RagdollController* ragdoll = MakeSoldier(true);
    EXPECT_FALSE(animator->enabled());
    // The isRagdoll field only asks for a start without the animator; IsRagdoll() reports whether
    // the bodies were switched, which has not happened here.
    EXPECT_FALSE(ragdoll->IsRagdoll());
    EXPECT_TRUE(Kinematic(0)) << "the bodies stay as authored";
}

}  // namespace
}  // namespace sky::test
