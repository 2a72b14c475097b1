/*
 * Describes the types of this folder to the type registry, giving each authored member a name and
 * a member pointer. One function makes the declarations in a single pass, guarded by the folder
 * check at its top. Components are declared with Behaviour as their base, plain data structs
 * without one. Members that the code works out at run time are left out, so a new authored member
 * needs its own Field entry here.
 */
#include "services/register_types.h"

#include "platform/data/type_registry.h"
#include "platform/physics/rigidbody.h"
#include "services/camera_billboard.h"
#include "services/event_trigger.h"
#include "services/item_spawner_positioner.h"
#include "services/moving_objects.h"
#include "services/object_pool_item.h"
#include "services/object_pooler.h"
#include "services/random_animation.h"
#include "services/random_animation_index.h"
#include "services/random_particle.h"
#include "services/random_particle_player.h"
#include "services/rotator.h"
#include "services/set_center_of_mass.h"

namespace sky {
namespace {

// Pairs each ExpandType value with its text. A value added to the enum needs a row here to have a
// name.
constexpr EnumName<ExpandType> kExpandTypeNames[] = {
    {"None", ExpandType::None},
    {"Expand", ExpandType::Expand},
    {"UseLast", ExpandType::UseLast},
};

}  // namespace

void RegisterServicesTypes(TypeRegistry& registry) {
    // When BeginFolder returns false, nothing below runs and this call declares none of the types.
    if (!registry.BeginFolder("services")) {
        return;
    }
    // A plain struct, so no base is given. ObjectPooler holds a list of these.
    registry.Declare<ObjectPoolItem>("ObjectPoolItem")
        .Field("tag", &ObjectPoolItem::tag)
        .Field("objectToPool", &ObjectPoolItem::objectToPool)
        .Field("amountToPool", &ObjectPoolItem::amountToPool)
        .Field("expandType", &ObjectPoolItem::expandType);

    registry.Declare<CameraBillboard, Behaviour>("CameraBillboard")
        .Field("mainCameraTransform", &CameraBillboard::mainCameraTransform);

    registry.Declare<EventTrigger, Behaviour>("EventTrigger")
        .Field("onTriggerEnter", &EventTrigger::onTriggerEnter)
        .Field("onTriggerStay", &EventTrigger::onTriggerStay)
        .Field("onTriggerExit", &EventTrigger::onTriggerExit)
        .Field("onCollisionEnter", &EventTrigger::onCollisionEnter)
        .Field("tagControl", &EventTrigger::tagControl)
        .Field("tagList", &EventTrigger::tagList);

    registry.Declare<ItemSpawnerPositioner, Behaviour>("ItemSpawnerPositioner")
        .Field("nextItemTransform", &ItemSpawnerPositioner::nextItemTransform);

    // NonNull belongs to the field just before it, point, which Update dereferences unchecked once
    // an axis is flagged. startPos is not declared because Start overwrites it with the object's
    // position.
    registry.Declare<MovingObjects, Behaviour>("MovingObjects")
        .Field("point", &MovingObjects::point)
        .NonNull()
        .Field("speed", &MovingObjects::speed)
        .Field("X", &MovingObjects::X)
        .Field("Y", &MovingObjects::Y)
        .Field("Z", &MovingObjects::Z);

    // The type of the expandType field declared above in ObjectPoolItem.
    registry.Enum<ExpandType>("ExpandType", kExpandTypeNames);

    // Only the definitions are authored; the pools built from them are static members and stay
    // undeclared.
    registry.Declare<ObjectPooler, Behaviour>("ObjectPooler")
        .Field("poolObjects", &ObjectPooler::poolObjects);

    // The speed limits are constants of the class and so are not fields.
    registry.Declare<RandomAnimation, Behaviour>("RandomAnimation")
        .Field("animations", &RandomAnimation::animations)
        .Field("randomSpeed", &RandomAnimation::randomSpeed);

    registry.Declare<RandomAnimationIndex, Behaviour>("RandomAnimationIndex")
        .Field("length", &RandomAnimationIndex::length)
        .Field("keyName", &RandomAnimationIndex::keyName);

    registry.Declare<RandomParticle>("RandomParticle")
        .Field("particleKey", &RandomParticle::particleKey)
        .Field("particleSystems", &RandomParticle::particleSystems);

    // Op registers a method by name, next to the field that supplies its groups.
    registry.Declare<RandomParticlePlayer, Behaviour>("RandomParticlePlayer")
        .Field("randomParticles", &RandomParticlePlayer::randomParticles)
        .Op("PlayRandomWithIndex", &RandomParticlePlayer::PlayRandomWithIndex);

    registry.Declare<Rotator, Behaviour>("Rotator")
        .Field("speed", &Rotator::speed)
        .Field("ForwardX", &Rotator::ForwardX)
        .Field("ForwardY", &Rotator::ForwardY)
        .Field("ForwardZ", &Rotator::ForwardZ)
        .Field("ReverseX", &Rotator::ReverseX)
        .Field("ReverseY", &Rotator::ReverseY)
        .Field("ReverseZ", &Rotator::ReverseZ);

    // Awake uses rb without a check, hence NonNull directly after that field.
    registry.Declare<SetCenterOfMass, Behaviour>("SetCenterOfMass")
        .Field("rb", &SetCenterOfMass::rb)
        .NonNull()
        .Field("newCenterOfMass", &SetCenterOfMass::newCenterOfMass);
}

}  // namespace sky
