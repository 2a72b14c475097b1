/*
 * Builds a five-body soldier from JSON text, copies it into the fixture's world and steps the
 * simulation to check that its joints hold while its bodies switch between kinematic and
 * simulated. The fixture's constructor lays the ground and builds the template; Spawn copies the
 * template and fills the body and joint lists. SetRagdoll and WidestJointGap walk those lists, so
 * they have nothing to act on until Spawn has run. Collisions recorded on the limbs come back as
 * text lines from Take.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "physics_fixture.h"
#include "platform/data/assets.h"
#include "platform/physics/cone_twist_joint.h"
#include "platform/physics/hinge_joint.h"

namespace sky::test {
namespace {

// A soldier's ragdoll as a level template writes it: hips, chest, head and two arms, each
// with its own kinematic body, the limbs children of the hips and chest and joined to them.
const char* const kSoldier = R"({
  "name": "Soldier",
  "children": [{
    "name": "Hips", "transform": {"position": [0, 1.0, 0]},
    "components": [{"type": "Rigidbody", "mass": 3, "isKinematic": true},
                   {"type": "BoxCollider", "size": [0.4, 0.25, 0.25]}],
    "children": [{
      "name": "Chest", "transform": {"position": [0, 0.45, 0]},
      "components": [{"type": "Rigidbody", "mass": 3, "isKinematic": true},
                     {"type": "BoxCollider", "size": [0.45, 0.5, 0.25]},
                     {"type": "ConeTwistJoint", "connectedBody": {"ref": "Hips", "component": "Rigidbody"},
                      "anchor": [0, -0.25, 0], "axis": [0, 1, 0], "swingAxis": [1, 0, 0],
                      "swing1Limit": 20, "swing2Limit": 20, "twistLimit": 15}],
      "children": [
        {"name": "Head", "transform": {"position": [0, 0.4, 0]},
         "components": [{"type": "Rigidbody", "mass": 1, "isKinematic": true},
                        {"type": "SphereCollider", "radius": 0.15},
                        {"type": "ConeTwistJoint", "connectedBody": {"ref": "Hips/Chest", "component": "Rigidbody"},
                         "anchor": [0, -0.15, 0], "axis": [0, 1, 0],
                         "swing1Limit": 30, "swing2Limit": 30, "twistLimit": 40}]},
        {"name": "LeftArm", "transform": {"position": [-0.45, 0.1, 0]},
         "components": [{"type": "Rigidbody", "mass": 1, "isKinematic": true},
                        {"type": "CapsuleCollider", "radius": 0.08, "height": 0.5, "direction": 0},
                        {"type": "ConeTwistJoint", "connectedBody": {"ref": "Hips/Chest", "component": "Rigidbody"},
                         "anchor": [0.25, 0, 0], "axis": [-1, 0, 0],
                         "swing1Limit": 70, "swing2Limit": 70, "twistLimit": 30}]},
        {"name": "RightArm", "transform": {"position": [0.45, 0.1, 0]},
         "components": [{"type": "Rigidbody", "mass": 1, "isKinematic": true},
                        {"type": "CapsuleCollider", "radius": 0.08, "height": 0.5, "direction": 0},
                        {"type": "HingeJoint", "connectedBody": {"ref": "Hips/Chest", "component": "Rigidbody"},
                         "anchor": [-0.25, 0, 0], "axis": [0, 0, 1],
                         "useLimits": true, "minAngle": -80, "maxAngle": 80}]}
      ]
    }]
  }]
})";

class RagdollTest : public PhysicsTest {
protected:
    RagdollTest() {
        // The box is 1 high and centred at y = -0.5, so its top face lies at y = 0 and the heights
        // checked below are heights above the ground.
        auto* ground = MakeWith<BoxCollider>("Ground", Vector3(0.0f, -0.5f, 0.0f));
        ground->size = Vector3(20.0f, 1.0f, 20.0f);
        soldierTemplate = assets.BuildFromText(kSoldier, "soldier.json");
    }

    // Copies the template into the world unrotated, then gathers the copy's bodies and joints for
    // the helpers below. Each body's object is also given a recorder, so the limbs' collisions
    // show up in Take.
    GameObject* Spawn(const Vector3& position) {
        GameObject* soldier =
            world.Instantiate(*soldierTemplate, position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        soldier->GetComponentsInChildren<Rigidbody>(bodies);
        soldier->GetComponentsInChildren<Joint>(joints);
        for (Rigidbody* body : bodies) {
            Record(&body->gameObject());
        }
        return soldier;
    }
    // What the soldier's ragdoll switch does.
    void SetRagdoll(bool active) {
        for (Rigidbody* body : bodies) {
            // The flag is inverted: an active ragdoll is a simulated one, so true here means not
            // kinematic.
            body->SetIsKinematic(!active);
        }
    }
    // Each joint has one anchor on its own body and one on the connected body. The two coincide
    // when the joint holds perfectly, so the largest distance between them tells how far the worst
    // joint has been pulled apart.
    float WidestJointGap() const {
        float widest = 0.0f;
        for (const Joint* joint : joints) {
            widest =
                std::max(widest, glm::length(joint->connectedWorldAnchor() - joint->worldAnchor()));
        }
        return widest;
    }

    // Declared before soldierTemplate, so it is destroyed after it and the template never outlives
    // the assets it was built from.
    Assets assets{std::filesystem::path(SKYHOOK_TEST_DATA) / "assets"};
    std::unique_ptr<GameObject> soldierTemplate;
    std::vector<Rigidbody*> bodies;
    std::vector<Joint*> joints;
};

TEST_F(RagdollTest, KilledSoldierFallsAsOnePieceAndLiesOnTheGround) {
    GameObject* soldier = Spawn(Vector3(2.0f, 0.0f, 0.0f));
    // Hips, chest, head and two arms make five bodies; every one but the hips carries a joint to
    // its parent, which makes four joints.
    ASSERT_EQ(bodies.size(), 5u);
    ASSERT_EQ(joints.size(), 4u);
    Frames(10);
    // Alive: kinematic, joined, standing where the template put it.
    EXPECT_EQ(world.System<PhysicsWorld>().connectedJointCount(), 4u);
    // The hips sit 1.0 above the root in the template, so a root at (2, 0, 0) puts them at (2, 1,
    // 0). The comparison is exact because a kinematic body must not drift at all.
    EXPECT_EQ(soldier->transform().GetChild(0).position(), Vector3(2.0f, 1.0f, 0.0f));
    EXPECT_EQ(Take(), std::vector<std::string>{});

    // Killed by a shot in the chest: simulated, and knocked backwards.
    SetRagdoll(true);
    // This has to follow SetRagdoll(true), since a kinematic body ignores AddForce. VelocityChange
    // adds 3 along z whatever the chest's mass, and only the joints carry the push on to the other
    // limbs.
    soldier->Find("Hips/Chest")
        ->GetComponent<Rigidbody>()
        ->AddForce(Vector3(0.0f, 0.0f, 3.0f), ForceMode::VelocityChange);
    float widestGap = 0.0f;
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        // The gap is sampled after every frame, so a joint that tears open during the fall and
        // closes again is still caught. The limit is 0.08 for the whole fall and 0.02 once the
        // body has settled.
        widestGap = std::max(widestGap, WidestJointGap());
    }
    EXPECT_EQ(world.System<PhysicsWorld>().connectedJointCount(), 4u);
    EXPECT_LT(widestGap, 0.08f);
    EXPECT_LT(WidestJointGap(), 0.02f);
    for (const Rigidbody* body : bodies) {
        // Lying down means every limb's centre is above the ground but below 0.4, almost at rest,
        // and within 2 of the spawn point at x = 2 measured horizontally.
        const Vector3 position = body->transform().position();
        EXPECT_GT(position.y, 0.0f) << body->gameObject().name();
        EXPECT_LT(position.y, 0.4f) << body->gameObject().name();
        EXPECT_LT(glm::length(body->velocity()), 0.1f) << body->gameObject().name();
        EXPECT_LT(glm::length(Vector3(position.x - 2.0f, 0.0f, position.z)), 2.0f);
    }
    const auto* elbow = soldier->GetComponentInChildren<HingeJoint>();
    // The right arm has the template's only hinge, limited to 80 degrees either way; the 2 degrees
    // on top allow for solver error.
    EXPECT_LE(std::abs(elbow->angle()), 82.0f);

    // Joined limbs overlap at their joints without touching; they only meet the ground (and
    // limbs they are not joined to).
    const std::set<std::pair<std::string, std::string>> joined{
        {"Chest", "Hips"},    {"Hips", "Chest"},    {"Head", "Chest"},     {"Chest", "Head"},
        {"LeftArm", "Chest"}, {"Chest", "LeftArm"}, {"RightArm", "Chest"}, {"Chest", "RightArm"}};
    bool groundHit = false;
    for (const std::string& line : Take()) {
        // A line reads "self: hit other". The separator is 6 characters long, so in "Head: hit
        // Ground" the colon is at 4 and the other name starts at 10. A line of another kind has no
        // separator and ends the test.
        const std::size_t colon = line.find(": hit ");
        ASSERT_NE(colon, std::string::npos) << line;
        const std::string self = line.substr(0, colon);
        const std::string other = line.substr(colon + 6);
        // Each side reports the collision under its own name, which is why the set holds every
        // joined pair in both orders.
        EXPECT_EQ(joined.count({self, other}), 0u) << line;
        groundHit = groundHit || other == "Ground";
    }
    EXPECT_TRUE(groundHit);

    // Brought back to kinematic where it lies, it stays there, still joined.
    std::vector<Vector3> lying;
    for (const Rigidbody* body : bodies) {
        lying.push_back(body->transform().position());
    }
    SetRagdoll(false);
    Frames(20);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // Exact equality again: going kinematic must freeze each limb at the pose it had, with no
        // last correction from the joints.
        EXPECT_EQ(bodies[i]->transform().position(), lying[i]);
    }
    EXPECT_EQ(world.System<PhysicsWorld>().connectedJointCount(), 4u);
}

TEST_F(RagdollTest, EachCopyJoinsItsOwnLimbsAndADestroyedSoldierLeavesNoJoint) {
    GameObject* first = Spawn(Vector3(-3.0f, 0.0f, 0.0f));
    GameObject* second = Spawn(Vector3(3.0f, 0.0f, 0.0f));
    Frames(1);
    // Two copies with four joints each.
    EXPECT_EQ(world.System<PhysicsWorld>().connectedJointCount(), 8u);
    // References inside a copy point into that copy.
    const auto rootOf = [](const Component& component) {
        const GameObject* object = &component.gameObject();
        while (object->parent() != nullptr) {
            object = object->parent();
        }
        return object;
    };
    for (const Joint* joint : joints) {
        // A reference left pointing at the template or at the other copy would give a different
        // root here, even though the joint count above would still be right.
        const Rigidbody* connected = joint->connectedBody.Get();
        ASSERT_NE(connected, nullptr);
        EXPECT_EQ(rootOf(*connected), rootOf(*joint));
    }
    // Both killed; the first destroyed in the middle of its fall.
    SetRagdoll(true);
    Frames(10);
    // Nothing takes the destroyed copy's entries out of bodies and joints, so the checks from here
    // on go through the world and the second soldier only.
    world.DestroyImmediate(first);
    Frames(100);
    EXPECT_EQ(world.System<PhysicsWorld>().connectedJointCount(), 4u);
    // The survivor's hips started at y = 1, so being below 0.4 shows that it went on falling after
    // the other's joints were removed.
    EXPECT_LT(second->transform().GetChild(0).position().y, 0.4f);
}

}  // namespace
}  // namespace sky::test
