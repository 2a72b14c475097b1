// The shipped sentry templates with the shipped pools: a vehicle's root (tag Player, a kinematic
// body, a tall capsule) walking into a soldier's view cone is detected, shot at and, once far
// enough, dropped; a killed soldier falls as a ragdoll and leaves the vehicle's fire detector.
#include <gtest/gtest.h>

#include "ai/detection/range_detector.h"
#include "ai/vision/field_of_view.h"
#include "combat/bazooka_bullet_controller.h"
#include "combat/body_part_controller.h"
#include "combat/ragdoll_controller.h"
#include "combat/rifle_enemy_controller.h"
#include "combat/sniper_enemy_controller.h"
#include "enemy_fixture.h"
#include "platform/core/project_settings.h"
#include "platform/physics/joint.h"

namespace sky::test {
namespace {

class EnemyTemplatesTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        auto pool = [](const char* tag, const char* asset, int count, ExpandType expand) {
            return ObjectPoolItem{tag, Assets::Get().LoadTemplateRef(asset), count, expand};
        };
        BuildPools(
            {pool("enemy_bullet", "templates/enemies/enemy_bullet.json", 8, ExpandType::None),
             pool("homing_shot", "templates/enemies/homing_shot.json", 4, ExpandType::None),
             pool("bullet_hit", "templates/effects/bullet_hit.json", 8, ExpandType::UseLast),
             pool("dust", "templates/effects/dust_puff.json", 8, ExpandType::UseLast)});
    }
    template <class T>
    T* Place(const char* asset) {
        GameObject* copy = world.Instantiate(Assets::Get().LoadTemplate(asset), Vector3(0.0f),
                                             kQuaternionIdentity);
        return copy->GetComponent<T>();
    }
    // The vehicle's root as sentries see it: its body flies far above.
    GameObject* MakeVehicleRoot(const Vector3& at) {
        GameObject* root = MakeTarget("Vehicle", at);
        root->SetLayer(ProjectSettings::Get().NameToLayer("Player"));
        root->AddComponent<Rigidbody>()->isKinematic = true;
        auto* capsule = root->AddComponent<CapsuleCollider>();
        capsule->radius = 0.8f;
        capsule->height = 14.0f;
        capsule->center = Vector3(0.0f, 7.0f, 0.0f);
        root->AddComponent<DamageRecorder>();
        return root;
    }
};

TEST_F(EnemyTemplatesTest, ARifleSoldierSeesTheVehicleInItsConeShootsItAndDropsItBeyondNine) {
    auto* soldier = Place<RifleEnemyController>("templates/enemies/rifle_soldier.json");
    ASSERT_NE(soldier, nullptr);
    GameObject* vehicle = MakeVehicleRoot(Vector3(0.0f, 0.0f, 20.0f));
    Frames(2);
    EXPECT_EQ(Count("enemy_detected"), 0);

    vehicle->transform().SetPosition(Vector3(1.0f, 0.0f, 6.0f));
    Frames(2);
    ASSERT_EQ(Count("enemy_detected"), 1);
    EXPECT_EQ(soldier->currentTarget.Get(), &vehicle->transform());
    Frames(40);  // 1.9 s of radar, then a shot every 0.8 s at 10 units a second
    EXPECT_EQ(Count("radar_filled"), 1);
    const auto& hits = vehicle->GetComponent<DamageRecorder>()->hits;
    ASSERT_GE(hits.size(), 2u);
    EXPECT_EQ(hits[0].first, 5.0f);
    EXPECT_EQ(hits[0].second, &soldier->gameObject());
    EXPECT_FALSE(soldier->isDeath) << "its bullets spare its own body";
    EXPECT_EQ(Count("error"), 0);

    vehicle->transform().SetPosition(Vector3(1.0f, 0.0f, 9.6f));
    Frames(1);
    EXPECT_FALSE(soldier->isHaveTarget);
    EXPECT_GT(soldier->radarValue, 0.0f);
}

TEST_F(EnemyTemplatesTest, AKilledSoldierFallsAsARagdollAndLeavesTheVehiclesFireDetector) {
    auto* soldier = Place<RifleEnemyController>("templates/enemies/rifle_soldier.json");
    GameObject* vehicle = MakeVehicleRoot(Vector3(0.0f, 0.0f, 30.0f));
    auto* fire = vehicle->AddComponent<RangeDetector>();
    fire->detectOnLayers.value = ProjectSettings::Get().GetMask({"Enemy"});
    fire->detectorRange = 40.0f;
    Frames(2);
    ASSERT_EQ(fire->DetectedGameObjectLength(), 1);
    auto* ragdoll = soldier->GetComponent<RagdollController>();
    ASSERT_FALSE(ragdoll->IsRagdoll());
    EXPECT_EQ(ragdoll->ragdollBodies().size(), 6u);

    // A head shot counts twice: 50 on the head is the soldier's whole health.
    auto* head = soldier->gameObject().Find("Body/Head/Face")->GetComponent<BodyPartController>();
    head->ApplyDamage(50.0f, vehicle);
    EXPECT_TRUE(soldier->isDeath);
    Frames(2);
    EXPECT_TRUE(ragdoll->IsRagdoll()) << "the Death state's hook switched the ragdoll on";
    EXPECT_FALSE(soldier->animator->enabled());
    EXPECT_EQ(fire->DetectedGameObjectLength(), 0) << "the hit volume dropped out of reach";
    const float chestHeight =
        soldier->gameObject().Find("Body/Torso/Chest")->transform().position().y;
    Frames(12);
    EXPECT_LT(soldier->gameObject().Find("Body/Torso/Chest")->transform().position().y,
              chestHeight);
    EXPECT_EQ(Count("enemy_killed"), 1);

    // The limbs fall joined to the chest, not apart.
    Frames(12);
    std::vector<Joint*> joints;
    soldier->gameObject().GetComponentsInChildren(joints);
    EXPECT_EQ(joints.size(), 5u);
    for (const Joint* joint : joints) {
        SCOPED_TRACE(joint->gameObject().Path());
        EXPECT_TRUE(joint->isConnected());
        EXPECT_LT(glm::distance(joint->worldAnchor(), joint->connectedWorldAnchor()), 0.1f);
    }
}

TEST_F(EnemyTemplatesTest, TheSnipersShotIsPooledAndTheSentriesConesAndBodiesHoldTogether) {
    auto* sniper = Place<SniperEnemyController>("templates/enemies/sniper.json");
    ASSERT_NE(sniper, nullptr);
    Frames(1);
    GameObject* shot =
        ObjectPooler::GetPoolObject(sniper->bulletPoolKey, false, kVectorZero, kVectorZero);
    ASSERT_NE(shot, nullptr);
    EXPECT_NE(shot->GetComponent<BazookaBulletController>(), nullptr);
    const float vehicleRadius = Assets::Get()
                                    .LoadTemplate("templates/vehicle/vehicle.json")
                                    .Find("Vehicle")
                                    ->GetComponent<CapsuleCollider>()
                                    ->radius;
    ASSERT_GT(vehicleRadius, 0.0f);
    for (const char* asset :
         {"templates/enemies/rifle_soldier.json", "templates/enemies/sniper.json"}) {
        SCOPED_TRACE(asset);
        const GameObject& root = Assets::Get().LoadTemplate(asset);
        const auto* cone = root.Find("Sight")->GetComponent<FieldOfView>();
        ASSERT_NE(cone, nullptr);
        // A vehicle the cone meets must be within the distance at which the sentry drops it,
        // or it is dropped as soon as seen and not seen again while it stays in view.
        EXPECT_LT(cone->length + vehicleRadius, EnemyBase::LoseDistance);
        EXPECT_EQ(root.Find("Sight")->layer(), ProjectSettings::Get().NameToLayer("Sight"));
        const auto* fill = root.Find("Radar/RadarBg/RadarFill")->GetComponent<Image>();
        EXPECT_EQ(fill->type, Image::Type::Filled);
        // Every visible part of the body rides a ragdoll body, so none stays standing when
        // the soldier falls.
        std::vector<MeshRenderer*> parts;
        root.Find("Body")->GetComponentsInChildren(parts, true);
        ASSERT_FALSE(parts.empty());
        for (const MeshRenderer* part : parts) {
            const Transform* carrier = &part->transform();
            while (carrier != nullptr &&
                   carrier->gameObject().GetComponent<Rigidbody>() == nullptr) {
                carrier = carrier->parent();
            }
            EXPECT_NE(carrier, nullptr) << part->gameObject().Path();
        }
    }
}

}  // namespace
}  // namespace sky::test
