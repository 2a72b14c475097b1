#include <gtest/gtest.h>

#include "physics_fixture.h"

// Colliders and bodies switched off and on again (a pooled object returned and taken) leave
// the simulation while off and come back at their object's pose, as if built anew.
namespace sky::test {
namespace {

using Log = std::vector<std::string>;

class DisabledBodies : public PhysicsTest {
protected:
    DisabledBodies() {
        auto* ground = MakeWith<BoxCollider>("Ground", Vector3(0.0f, -0.5f, 0.0f));
        ground->size = Vector3(40.0f, 1.0f, 40.0f);
        Record(&ground->gameObject());
    }

    // A ray straight down through (x, z): the name of what it meets first, or "".
    static std::string Below(float x, float z) {
        RaycastHit hit;
        if (!Physics::Raycast(Vector3(x, 20.0f, z), Vector3(0.0f, -1.0f, 0.0f), hit)) {
            return "";
        }
        return hit.collider->gameObject().name();
    }
};

TEST_F(DisabledBodies, ADeactivatedCrateIsGoneAndComesBackWhereItWasMoved) {
    GameObject* crate = Make("Crate", Vector3(0.0f, 3.0f, 0.0f));
    crate->AddComponent<BoxCollider>();
    Rigidbody* body = AddBody(crate, false);
    Frames(5);
    ASSERT_EQ(Below(0.0f, 0.0f), "Crate");

    crate->SetActive(false);
    EXPECT_EQ(Below(0.0f, 0.0f), "Ground");
    EXPECT_EQ(world.System<PhysicsWorld>().bodyCount(), 0u);
    // Moved and launched while away: it neither falls nor is found in the meantime.
    crate->transform().SetPosition(Vector3(10.0f, 5.0f, 0.0f));
    body->SetVelocity(Vector3(0.0f, 2.0f, 0.0f));
    Frames(3);
    EXPECT_EQ(crate->transform().position(), Vector3(10.0f, 5.0f, 0.0f));
    EXPECT_EQ(Below(10.0f, 0.0f), "Ground");

    crate->SetActive(true);
    EXPECT_EQ(Below(10.0f, 0.0f), "Crate");
    EXPECT_EQ(Below(0.0f, 0.0f), "Ground");
    Frames(1);
    // It starts from the new pose with the velocity it was given.
    EXPECT_NEAR(crate->transform().position().y, 5.0f + (2.0f - 9.81f * kStep) * kStep, 1e-4f);
    EXPECT_EQ(crate->transform().position().x, 10.0f);

    // And lands on the ground again, reporting the contact.
    Take();
    Frames(150);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(Take(), (Log{"Ground: hit Crate"}));
}

TEST_F(DisabledBodies, AChildColliderSwitchedOffLeavesItsBodyWithTheRest) {
    GameObject* cart = Make("Cart", Vector3(0.0f, 0.5f, 0.0f));
    AddBody(cart, true);
    GameObject* front = Make("Front", Vector3(2.0f, 0.5f, 0.0f));
    front->transform().SetParent(&cart->transform(), true);
    front->AddComponent<BoxCollider>();
    GameObject* back = Make("Back", Vector3(-2.0f, 0.5f, 0.0f));
    back->transform().SetParent(&cart->transform(), true);
    back->AddComponent<BoxCollider>();
    Frames(1);
    ASSERT_EQ(Below(2.0f, 0.0f), "Front");
    ASSERT_EQ(Below(-2.0f, 0.0f), "Back");

    front->SetActive(false);
    EXPECT_EQ(Below(2.0f, 0.0f), "Ground");
    EXPECT_EQ(Below(-2.0f, 0.0f), "Back");

    // The body moves on without it; switched on again, it rides along where the body is now.
    cart->transform().SetPosition(Vector3(0.0f, 0.5f, 5.0f));
    Frames(1);
    front->SetActive(true);
    EXPECT_EQ(Below(2.0f, 5.0f), "Front");
    EXPECT_EQ(Below(-2.0f, 5.0f), "Back");
    EXPECT_EQ(Below(2.0f, 0.0f), "Ground");
}

TEST_F(DisabledBodies, AShotReturnedInsideATriggerEntersAgainWhenTaken) {
    auto* zone = MakeWith<BoxCollider>("Zone", Vector3(0.0f, 5.0f, 0.0f));
    zone->isTrigger = true;
    Record(&zone->gameObject());
    auto* shot = MakeWith<SphereCollider>("Shot", Vector3(0.0f, 5.0f, 0.0f));
    shot->isTrigger = true;
    AddBody(&shot->gameObject(), true);
    Frames(1);
    EXPECT_EQ(Take(), (Log{"Zone: enter Shot"}));

    // Returned inside: no exit. Taken again elsewhere: nothing; then back inside: an enter.
    shot->gameObject().SetActive(false);
    Frames(1);
    shot->transform().SetPosition(Vector3(0.0f, 5.0f, 10.0f));
    shot->gameObject().SetActive(true);
    Frames(1);
    EXPECT_TRUE(Take().empty());
    shot->transform().SetPosition(Vector3(0.0f, 5.0f, 0.0f));
    Frames(1);
    EXPECT_EQ(Take(), (Log{"Zone: enter Shot"}));
}

}  // namespace
}  // namespace sky::test
