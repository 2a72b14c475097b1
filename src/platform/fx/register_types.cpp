/*
 * Describes the particle component to the type registry, so that its settings can be reached by
 * name. The tables pair each enum value with its text, and RegisterFxTypes hands them over
 * together with the component's fields and operations.
 */
#include "platform/fx/register_types.h"

#include "platform/data/type_registry.h"
#include "platform/fx/particle_system.h"

namespace sky {
namespace {

// The strings are separate from the enumerators, so renaming an enumerator leaves the registered
// name as it was. A new shape needs its own row here to get a name.
constexpr EnumName<ParticleShape> kParticleShapeNames[] = {
    {"Cone", ParticleShape::Cone},
    {"Sphere", ParticleShape::Sphere},
};

constexpr EnumName<ParticleSpace> kParticleSpaceNames[] = {
    {"World", ParticleSpace::World},
    {"Local", ParticleSpace::Local},
};

constexpr EnumName<ParticleStopAction> kParticleStopActionNames[] = {
    {"None", ParticleStopAction::None},
    {"Disable", ParticleStopAction::Disable},
    {"Destroy", ParticleStopAction::Destroy},
};

}  // namespace

void RegisterFxTypes(TypeRegistry& registry) {
    // When BeginFolder returns false, nothing from this folder is registered by this call.
    if (!registry.BeginFolder("platform/fx")) {
        return;
    }
    // The three enums are the types of the shape, simulationSpace and stopAction fields declared
    // below.
    registry.Enum<ParticleShape>("ParticleShape", kParticleShapeNames);
    registry.Enum<ParticleSpace>("ParticleSpace", kParticleSpaceNames);
    registry.Enum<ParticleStopAction>("ParticleStopAction", kParticleStopActionNames);
    // Each authored field is bound by member pointer under its own name, so a setting added to the
    // class needs a line here too. Running state such as the cycle time is left out. Both
    // operations take no arguments.
    registry.Declare<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("burstTime", &ParticleSystem::burstTime)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("drag", &ParticleSystem::drag)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRotation", &ParticleSystem::shapeRotation)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("stopAction", &ParticleSystem::stopAction)
        .Op("Play", &ParticleSystem::Play)
        .Op("Clear", &ParticleSystem::Clear);
}

}  // namespace sky
