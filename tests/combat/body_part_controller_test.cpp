/*
 * Shoots a body part and checks that the damage reaches the object it belongs to, scaled by the
 * part's factor and still naming the shooter. A second test covers a part whose base has nothing
 * to receive damage.
 */
#include "combat/body_part_controller.h"

#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "platform/core/errors.h"

namespace sky::test {
namespace {

struct PartCase {
    float damage;
    float multiply;
    float dealt;
};

// The products, such as 20 x 0.5 = 10, are exact in binary, so the test can compare floats for
// equality.
const PartCase kParts[] = {{10.0f, 2.0f, 20.0f}, {10.0f, 1.0f, 10.0f}, {20.0f, 0.5f, 10.0f}};

class BodyPartControllerTest : public CombatTest {};

TEST_F(BodyPartControllerTest, HandsTheMultipliedDamageAndTheOwnerToItsBase) {
    for (const PartCase& c : kParts) {
        GameObject* soldier = world.CreateGameObject("Soldier");
        auto* receiver = soldier->AddComponent<DamageRecorder>();
        GameObject* head = MakeWall("Head", Vector3(3.0f, 0.0f, 0.0f), false, 0.5f);
        head->transform().SetParent(&soldier->transform(), true);
        auto* part = head->AddComponent<BodyPartController>();
        part->multiply = c.multiply;
        part->baseDamageableObject = soldier;
        GameObject* shooter = world.CreateGameObject("Shooter");
        BulletController* bullet = MakeBullet(Vector3(0.0f));
        bullet->Fire(Vector3(1.0f, 0.0f, 0.0f), c.damage, shooter);
        Frames(8);

        ASSERT_EQ(receiver->hits.size(), 1u);
        EXPECT_EQ(receiver->hits[0].first, c.dealt);
        EXPECT_EQ(receiver->hits[0].second, shooter);
        // Both objects are removed so that the next case's bullet, fired along the same line,
        // meets just its own target.
        world.DestroyImmediate(soldier);
        world.DestroyImmediate(&bullet->gameObject());
    }
}

TEST_F(BodyPartControllerTest, APartWhoseBaseTakesNoDamageSaysSo) {
    GameObject* base = world.CreateGameObject("Statue");
    auto* part = world.CreateGameObject("Arm")->AddComponent<BodyPartController>();
    part->baseDamageableObject = base;
    // One frame is stepped before the part's base receiver is read. The base exists but has no
    // receiver, so the result is null.
    Frames(1);
    EXPECT_EQ(part->baseDamageable(), nullptr);
    // The damage must not vanish silently: applying it to such a part raises an error.
    EXPECT_THROW(part->ApplyDamage(5.0f, nullptr), MissingReferenceError);
}

}  // namespace
}  // namespace sky::test
