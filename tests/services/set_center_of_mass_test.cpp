#include "services/set_center_of_mass.h"

#include <gtest/gtest.h>

#include "platform/physics/physics_fixture.h"

namespace sky::test {
namespace {

using SetCenterOfMassTest = PhysicsTest;

TEST_F(SetCenterOfMassTest, TheBodyHasTheAuthoredCentreOnceTheComponentIsCreated) {
    GameObject* crate = Make("Crate", Vector3(0.0f));
    crate->AddComponent<BoxCollider>();
    Rigidbody* body = AddBody(crate, false);
    // Built as a template and copied, as level data is: the copy wakes with its fields set.
    auto source = GameObject::CreateTemplate("Setter");
    auto* setter = source->AddComponent<SetCenterOfMass>();
    setter->rb = body;
    setter->newCenterOfMass = Vector3(0.0f, -0.4f, 0.1f);
    world.Instantiate(*source);
    EXPECT_EQ(body->centerOfMass(), Vector3(0.0f, -0.4f, 0.1f));
}

}  // namespace
}  // namespace sky::test
