#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/data/type_registry.h"

// What changes between steps is seen at the next step wherever it comes from: a move of an
// ancestor, a scale set on a parent, a move in the hierarchy, a field written through the type
// registry as the inspector and operations write it, or a move made while a pooled object was
// switched off.
namespace sky::test {
namespace {

using Log = std::vector<std::string>;

class MovedObjects : public PhysicsTest {
protected:
    MovedObjects() {
        auto* ground = MakeWith<BoxCollider>("Ground", Vector3(0.0f, -0.5f, 0.0f));
        ground->size = Vector3(60.0f, 1.0f, 60.0f);
    }

    // A ray straight down through (x, z): the name of what it meets first, or "".
    static std::string Below(float x, float z) {
        RaycastHit hit;
        if (!Physics::Raycast(Vector3(x, 20.0f, z), Vector3(0.0f, -1.0f, 0.0f), hit)) {
            return "";
        }
        return hit.collider->gameObject().name();
    }

    // A kinematic trigger sphere of radius 0.5 that logs what it meets.
    GameObject* Probe(const std::string& name, const Vector3& position, Transform* parent) {
        GameObject* probe = world.CreateGameObject(name, parent);
        probe->transform().SetPosition(position);
        AddBody(probe, true);
        probe->AddComponent<SphereCollider>()->isTrigger = true;
        Record(probe);
        return probe;
    }
};

TEST_F(MovedObjects, AStaticColliderFollowsEveryMoveOfItsAncestors) {
    GameObject* root = Make("Root", Vector3(0.0f));
    GameObject* middle = world.CreateGameObject("Middle", &root->transform());
    GameObject* post = world.CreateGameObject("Post", &middle->transform());
    post->transform().SetLocalPosition(Vector3(0.0f, 2.0f, 0.0f));
    post->AddComponent<BoxCollider>();
    Frames(2);
    ASSERT_EQ(Below(0.0f, 0.0f), "Post");

    // Moves in successive steps, at each level of the chain.
    root->transform().SetPosition(Vector3(10.0f, 0.0f, 0.0f));
    Frames(1);
    EXPECT_EQ(Below(10.0f, 0.0f), "Post");
    EXPECT_EQ(Below(0.0f, 0.0f), "Ground");
    root->transform().SetPosition(Vector3(20.0f, 0.0f, 0.0f));
    Frames(1);
    EXPECT_EQ(Below(20.0f, 0.0f), "Post");
    middle->transform().SetLocalPosition(Vector3(-20.0f, 0.0f, 5.0f));
    Frames(1);
    EXPECT_EQ(Below(0.0f, 5.0f), "Post");
    EXPECT_EQ(Below(20.0f, 0.0f), "Ground");

    // Moved under another parent, keeping its local pose.
    GameObject* other = Make("Other", Vector3(-10.0f, 0.0f, -10.0f));
    post->transform().SetParent(&other->transform(), false);
    Frames(1);
    EXPECT_EQ(Below(-10.0f, -10.0f), "Post");
    EXPECT_EQ(Below(0.0f, 5.0f), "Ground");
}

TEST_F(MovedObjects, AKinematicBodyCarriedByItsParentMeetsWhatIsThere) {
    MakeWith<BoxCollider>("Crate", Vector3(5.0f, 1.5f, 0.0f));
    GameObject* carrier = Make("Carrier", Vector3(0.0f));
    Probe("Probe", Vector3(0.0f, 1.5f, 0.0f), &carrier->transform());
    Frames(2);
    EXPECT_EQ(Take(), Log{});

    carrier->transform().SetPosition(Vector3(5.0f, 0.0f, 0.0f));
    Frames(1);
    EXPECT_EQ(Take(), (Log{"Probe: enter Crate"}));
    carrier->transform().SetPosition(Vector3(-5.0f, 0.0f, 0.0f));
    Frames(1);
    EXPECT_EQ(Take(), (Log{"Probe: exit Crate"}));
}

TEST_F(MovedObjects, AColliderTakesTheScaleSetOnItsParent) {
    Probe("Probe", Vector3(2.0f, 1.5f, 0.0f), nullptr);
    GameObject* holder = Make("Holder", Vector3(0.0f, 1.5f, 0.0f));
    GameObject* ball = world.CreateGameObject("Ball", &holder->transform());
    ball->AddComponent<SphereCollider>();
    Frames(2);
    EXPECT_EQ(Take(), Log{});

    // Radius 0.5 * 4: reaches the probe 2 away.
    holder->transform().SetLocalScale(Vector3(4.0f));
    Frames(1);
    EXPECT_EQ(Take(), (Log{"Probe: enter Ball"}));
    holder->transform().SetLocalScale(Vector3(1.0f));
    Frames(1);
    EXPECT_EQ(Take(), (Log{"Probe: exit Ball"}));
}

// Written as the inspector and invoked operations write them: through the field's address.
TEST_F(MovedObjects, FieldsWrittenThroughTheRegistryChangeTheShape) {
    Probe("Probe", Vector3(2.0f, 4.0f, 0.0f), nullptr);
    auto* ball = MakeWith<SphereCollider>("Ball", Vector3(0.0f, 4.0f, 0.0f));
    auto* body = AddBody(&ball->gameObject(), true);
    Frames(2);
    EXPECT_EQ(Take(), Log{});

    const TypeInfo* sphere = TypeOf<SphereCollider>();
    *static_cast<float*>(sphere->FindField("radius")->Address(sphere->cast(ball))) = 1.8f;
    Frames(1);
    EXPECT_EQ(Take(), (Log{"Probe: enter Ball"}));

    *static_cast<Vector3*>(sphere->FindField("center")->Address(sphere->cast(ball))) =
        Vector3(-3.0f, 0.0f, 0.0f);
    Frames(1);
    EXPECT_EQ(Take(), (Log{"Probe: exit Ball"}));

    // A kinematic body turned dynamic falls.
    const TypeInfo* rigidbody = TypeOf<Rigidbody>();
    *static_cast<bool*>(rigidbody->FindField("isKinematic")->Address(rigidbody->cast(body))) =
        false;
    Frames(5);
    EXPECT_LT(ball->transform().position().y, 3.99f);
}

TEST_F(MovedObjects, APooledShotMovedWithItsParentWhileParkedIsTakenWhereItIs) {
    MakeWith<BoxCollider>("Target", Vector3(8.0f, 1.5f, 0.0f));
    GameObject* gun = Make("Gun", Vector3(0.0f));
    GameObject* shot = Probe("Shot", Vector3(0.0f, 1.5f, 0.0f), &gun->transform());
    // A second collider on a child of the shot's body.
    GameObject* tail = world.CreateGameObject("Tail", &shot->transform());
    tail->transform().SetLocalPosition(Vector3(0.0f, 0.0f, -1.0f));
    tail->AddComponent<SphereCollider>()->isTrigger = true;
    Frames(2);
    ASSERT_EQ(Below(0.0f, 0.0f), "Shot");

    shot->SetActive(false);
    Frames(1);
    gun->transform().SetPosition(Vector3(8.0f, 0.0f, 0.8f));
    Frames(2);
    EXPECT_EQ(Below(8.0f, 0.8f), "Ground");
    EXPECT_EQ(Below(8.0f, -0.6f), "Ground");
    EXPECT_EQ(Take(), Log{});

    shot->SetActive(true);
    Frames(1);
    EXPECT_EQ(Below(8.0f, 0.8f), "Shot");
    EXPECT_EQ(Below(8.0f, -0.6f), "Tail");
    EXPECT_EQ(Below(0.0f, 0.0f), "Ground");
    EXPECT_EQ(Take(), (Log{"Shot: enter Target", "Shot: enter Target"}));
}

TEST_F(MovedObjects, AColliderMovedUnderAFallingBodyFallsWithIt) {
    auto* crate = MakeWith<BoxCollider>("Crate", Vector3(0.0f, 5.0f, 0.0f));
    AddBody(&crate->gameObject(), false);
    auto* handle = MakeWith<BoxCollider>("Handle", Vector3(3.0f, 5.0f, 0.0f));
    Frames(1);
    handle->transform().SetParent(&crate->transform(), true);
    Frames(150);
    // Both at rest on the ground, one body: the handle's box sits beside the crate's.
    EXPECT_NEAR(handle->transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(Below(3.0f, 0.0f), "Handle");
    EXPECT_EQ(handle->attachedRigidbody(), crate->GetComponent<Rigidbody>());
}

}  // namespace
}  // namespace sky::test
