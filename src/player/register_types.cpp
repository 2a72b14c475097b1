/*
 * Describes the player components to the type registry: each declaration gives a type's name and
 * base, then pairs strings with member pointers for its fields and operations. The shared
 * PlayerController part is declared first, and both vehicle variants name it as their base. The
 * compiler checks the member pointers but not the strings, so renaming a member breaks the build
 * here while its registered name stays as written.
 */
#include "player/register_types.h"

#include "ai/detection/detector.h"
#include "platform/data/type_registry.h"
#include "platform/fx/particle_system.h"
#include "platform/graphics/camera.h"
#include "platform/physics/collision.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/input_handler.h"
#include "player/object_follower.h"
#include "player/player_controller.h"
#include "player/player_controller_helicopter.h"
#include "player/player_controller_ufo.h"
#include "player/player_movement.h"

namespace sky {

// Registers the fields every variant shares, the protected ones included.
struct PlayerControllerDeclaration {
    // Taking the address of a protected member needs friend access, since this struct does not
    // derive from PlayerController. That is why these declarations sit in a named type instead of
    // in RegisterPlayerTypes.
    static void Register(TypeRegistry& registry) {
        using P = PlayerController;
        // NonNull follows the field it applies to, so a new field must not be slipped in between
        // the two. ropeKeeper goes without it: the saucer's own code makes no use of a rope end.
        // healthProgress, healthBg and helicopterFractured are tested before use, so they may be
        // empty too. OnRopeCollision is virtual, so a call through the base's member pointer still
        // reaches the variant's override.
        registry.Declare<P, Behaviour>("PlayerController")
            .Field("movement", &P::movement)
            .NonNull()
            .Field("cameraTransform", &P::cameraTransform)
            .NonNull()
            .Field("cameraRootTransform", &P::cameraRootTransform)
            .NonNull()
            .Field("cameraComponent", &P::cameraComponent)
            .NonNull()
            .Field("ropeKeeper", &P::ropeKeeper)
            .Field("helicopter", &P::helicopter)
            .NonNull()
            .Field("helicopterFractured", &P::helicopterFractured)
            .Field("explodeParticle", &P::explodeParticle)
            .Field("smokeParticle", &P::smokeParticle)
            .Field("healthParticle", &P::healthParticle)
            .Field("shieldParticle", &P::shieldParticle)
            .Field("gunParticle", &P::gunParticle)
            .Field("hostageSaveParticle", &P::hostageSaveParticle)
            .Field("moveTarget", &P::moveTarget)
            .NonNull()
            .Field("aimLayer", &P::aimLayer)
            .Field("aimCounter", &P::aimCounter)
            .NonNull()
            .Field("aimCounterText", &P::aimCounterText)
            .NonNull()
            .Field("aimCounterProgress", &P::aimCounterProgress)
            .NonNull()
            .Field("aimTickSound", &P::aimTickSound)
            .Field("powerSound", &P::powerSound)
            .Field("ropeSound", &P::ropeSound)
            .Field("rescueSound", &P::rescueSound)
            .Field("bombBlastSound", &P::bombBlastSound)
            .Field("healthProgress", &P::healthProgress)
            .Field("healthBg", &P::healthBg)
            .Field("shieldObject", &P::shieldObject)
            .Field("hitParticle", &P::hitParticle)
            .Field("firePoint", &P::firePoint)
            .NonNull()
            .Field("fireDetector", &P::fireDetector)
            .Field("gunObject", &P::gunObject)
            .NonNull()
            .Field("bulletPrefab", &P::bulletPrefab)
            .Field("bombPrefab", &P::bombPrefab)
            .Field("bombLayerMask", &P::bombLayerMask)
            .Op("OnAimStayTrigger", &P::OnAimStayTrigger)
            .Op("OnAimExitTrigger", &P::OnAimExitTrigger)
            .Op("OnRopeCollision", &P::OnRopeCollision)
            .Op("GainSpecialPower", &P::GainSpecialPower)
            .Op("OnUseShield", &P::OnUseShield)
            .Op("OnUseBomb", &P::OnUseBomb)
            .Op("ApplyDamage", &P::ApplyDamage);
    }
};

void RegisterPlayerTypes(TypeRegistry& registry) {
    // A false answer ends the call before the first declaration, so none of this folder's types is
    // declared in that case.
    if (!registry.BeginFolder("player")) {
        return;
    }
    PlayerControllerDeclaration::Register(registry);

    registry.Declare<InputHandler, Behaviour>("InputHandler")
        .Field("swerveThreshold", &InputHandler::swerveThreshold)
        .Field("swipeThreshold", &InputHandler::swipeThreshold)
        .Field("swipeTime", &InputHandler::swipeTime);

    registry.Declare<ObjectFollower, Behaviour>("ObjectFollower")
        .Field("target", &ObjectFollower::target)
        .Field("smoothTime", &ObjectFollower::smoothTime)
        .Field("followOnX", &ObjectFollower::followOnX)
        .Op("DisableFollow", &ObjectFollower::DisableFollow);

    // Adds no fields: the rope's rest position and its tween handles are private run-time state,
    // and the rope end it moves is the shared ropeKeeper.
    registry.Declare<PlayerControllerHelicopter, PlayerController>("PlayerControllerHelicopter");

    // beam may be left empty, because ShowBeam tests it before use. hostagesInBeam_ is run-time
    // state and stays undeclared.
    registry.Declare<PlayerControllerUfo, PlayerController>("PlayerControllerUfo")
        .Field("beam", &PlayerControllerUfo::beam);

    // graphics is dereferenced unchecked in every Move, hence NonNull; engineSound is tested there
    // and may be empty. Speed, heading and isMove are run-time state and are not declared.
    registry.Declare<PlayerMovement, Behaviour>("PlayerMovement")
        .Field("graphics", &PlayerMovement::graphics)
        .NonNull()
        .Field("engineSound", &PlayerMovement::engineSound);
}

}  // namespace sky
