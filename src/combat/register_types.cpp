/*
 * Describes the combat components to the type registry: for each class its base, the members
 * offered as fields and the methods offered as operations. An entry pairs a name string with a
 * member pointer, so renaming a member breaks the build here, while the string stays as it is
 * until changed by hand. Values worked out at run time, such as the patrol's countdown, are left
 * out. The entries stand in alphabetical order.
 */
#include "combat/register_types.h"

#include "ai/detection/detector.h"
#include "combat/bazooka_bullet_controller.h"
#include "combat/body_part_controller.h"
#include "combat/bomb_controller.h"
#include "combat/bullet_controller.h"
#include "combat/chest_controller.h"
#include "combat/collision_particle_spawner.h"
#include "combat/enemy_base.h"
#include "combat/hull_tracer.h"
#include "combat/path_controller.h"
#include "combat/path_follower.h"
#include "combat/ragdoll_controller.h"
#include "combat/rifle_enemy_controller.h"
#include "combat/shot_emitter.h"
#include "combat/sniper_enemy_controller.h"
#include "game/reward_type.h"
#include "platform/data/type_registry.h"
#include "platform/graphics/mesh_renderer.h"
#include "ui/ui_manager.h"

namespace sky {

void RegisterCombatTypes(TypeRegistry& registry) {
    // A false answer ends the call before anything is declared, so the folder is never registered
    // by halves here.
    if (!registry.BeginFolder("combat")) {
        return;
    }
    // Declared ahead of its base, which follows below. The second type argument names that base,
    // and no fields are added.
    registry.Declare<BazookaBulletController, BulletController>("BazookaBulletController");

    registry.Declare<BodyPartController, Behaviour>("BodyPartController")
        .Field("multiply", &BodyPartController::multiply)
        .Field("baseDamageableObject", &BodyPartController::baseDamageableObject)
        .NonNull();

    registry.Declare<BombController, Behaviour>("BombController");

    // tracer points the opposite way from HullTracer's bullet field: the bullet needs it to place
    // its hit effect, and the tracer needs the bullet to follow it.
    registry.Declare<BulletController, Behaviour>("BulletController")
        .Field("speed", &BulletController::speed)
        .Field("hitParticlePoolKey", &BulletController::hitParticlePoolKey)
        .Field("destroyWhenSpent", &BulletController::destroyWhenSpent)
        .Field("tracer", &BulletController::tracer);

    registry.Declare<ChestController, Behaviour>("ChestController")
        .Field("rewardType", &ChestController::rewardType)
        .Field("openSound", &ChestController::openSound)
        .Field("shieldModel", &ChestController::shieldModel)
        .Field("healthModel", &ChestController::healthModel)
        .Field("gunModel", &ChestController::gunModel)
        .Field("bombModel", &ChestController::bombModel)
        .Field("itemModelsRoot", &ChestController::itemModelsRoot)
        .Field("animator", &ChestController::animator)
        .Field("shieldGlowParticle", &ChestController::shieldGlowParticle)
        .Field("healthGlowParticle", &ChestController::healthGlowParticle)
        .Field("gunGlowParticle", &ChestController::gunGlowParticle)
        .Field("chestGlow", &ChestController::chestGlow)
        .Op("Collect", &ChestController::Collect);

    registry.Declare<CollisionParticleSpawner, Behaviour>("CollisionParticleSpawner")
        .Field("acceptedTag", &CollisionParticleSpawner::acceptedTag)
        .Field("particlePoolKey", &CollisionParticleSpawner::particlePoolKey);

    // These members are declared once, on the base that the rifle and sniper entries name, so
    // those two add only their own RotateToTarget. OnEnemyDetected, OnRadarFilled and OnEnemyLost
    // go in as fields, while OnSeeTarget and OnLostTarget go in as operations.
    registry.Declare<EnemyBase, Behaviour>("EnemyBase")
        .Field("seeDetector", &EnemyBase::seeDetector)
        .Field("firePoint", &EnemyBase::firePoint)
        .Field("animator", &EnemyBase::animator)
        .Field("seeLight", &EnemyBase::seeLight)
        .Field("seeLightRenderer", &EnemyBase::seeLightRenderer)
        .Field("fireDelay", &EnemyBase::fireDelay)
        .Field("damage", &EnemyBase::damage)
        .Field("health", &EnemyBase::health)
        .Field("bulletPoolKey", &EnemyBase::bulletPoolKey)
        .Field("radarFillImage", &EnemyBase::radarFillImage)
        .Field("radarImageBg", &EnemyBase::radarImageBg)
        .Field("radarFillMultiply", &EnemyBase::radarFillMultiply)
        .Field("radarSound", &EnemyBase::radarSound)
        .Field("alarmSound", &EnemyBase::alarmSound)
        .Field("killMoney", &EnemyBase::killMoney)
        .Field("OnEnemyDetected", &EnemyBase::OnEnemyDetected)
        .Field("OnRadarFilled", &EnemyBase::OnRadarFilled)
        .Field("OnEnemyLost", &EnemyBase::OnEnemyLost)
        .Op("ApplyDamage", &EnemyBase::ApplyDamage)
        .Op("OnSeeTarget", &EnemyBase::OnSeeTarget)
        .Op("OnLostTarget", &EnemyBase::OnLostTarget);

    registry.Declare<HullTracer, Behaviour>("HullTracer").Field("bullet", &HullTracer::bullet);

    registry.Declare<PathController, Behaviour>("PathController")
        .Field("path", &PathController::path);

    // NonNull sits directly behind currentPath, the reference without which PointPosition throws;
    // keep the two together when adding fields.
    registry.Declare<PathFollower, Behaviour>("PathFollower")
        .Field("currentPath", &PathFollower::currentPath)
        .NonNull()
        .Field("moveSpeed", &PathFollower::moveSpeed)
        .Field("waitTime", &PathFollower::waitTime)
        .Field("yValueCheck", &PathFollower::yValueCheck)
        .Field("pathIndex", &PathFollower::pathIndex);

    // SetRagdollState takes a bool, and the other two operations give the same switch without an
    // argument. The live state, isRagdoll_, is separate from the authored isRagdoll and is not a
    // field.
    registry.Declare<RagdollController, Behaviour>("RagdollController")
        .Field("animator", &RagdollController::animator)
        .Field("isRagdoll", &RagdollController::isRagdoll)
        .Op("EnableRagdoll", &RagdollController::EnableRagdoll)
        .Op("DisableRagdoll", &RagdollController::DisableRagdoll)
        .Op("SetRagdollState", &RagdollController::SetRagdollState);

    registry.Enum<RewardType>("RewardType", kRewardTypeNames);

    // pathFollower is not a field, because Start fills it from the object's own components and
    // would overwrite an earlier value.
    registry.Declare<RifleEnemyController, EnemyBase>("RifleEnemyController")
        .Op("RotateToTarget", &RifleEnemyController::RotateToTarget);

    // shotTimer and shotCount stay out: they are running counts that begin at zero, the first
    // place in the fan.
    registry.Declare<ShotEmitter, Behaviour>("ShotEmitter")
        .Field("bulletPoolKey", &ShotEmitter::bulletPoolKey)
        .Field("shotsPerSecond", &ShotEmitter::shotsPerSecond)
        .Field("spreadAngle", &ShotEmitter::spreadAngle)
        .Field("damage", &ShotEmitter::damage);

    registry.Declare<SniperEnemyController, EnemyBase>("SniperEnemyController")
        .Op("RotateToTarget", &SniperEnemyController::RotateToTarget);
}

}  // namespace sky
