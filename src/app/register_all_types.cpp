/*
 * Passes one registry through the registration function of each folder in a fixed order, engine
 * first and game last. The function keeps no state of its own, so everything it does ends up in
 * the registry it was given.
 */
#include "app/register_all_types.h"

#include "ai/blackboard/register_types.h"
#include "ai/detection/register_types.h"
#include "ai/nodes/register_types.h"
#include "ai/pawn/register_types.h"
#include "ai/tree/register_types.h"
#include "ai/vision/register_types.h"
#include "combat/register_types.h"
#include "flow/register_types.h"
#include "platform/anim/register_types.h"
#include "platform/audio/register_types.h"
#include "platform/data/register_types.h"
#include "platform/fx/register_types.h"
#include "platform/graphics/register_types.h"
#include "platform/nav/register_types.h"
#include "platform/physics/register_types.h"
#include "platform/tween/register_types.h"
#include "platform/ui/register_types.h"
#include "player/register_types.h"
#include "services/register_types.h"
#include "ui/register_types.h"

namespace sky::app {

// A folder's types reach the registry here only through its own call. If a call is dropped, a
// lookup by name in that registry, like the one CheckScriptOperation makes, finds nothing for
// those types.
void RegisterAllTypes(TypeRegistry& registry) {
    // The engine layer.
    RegisterDataTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterGraphicsTypes(registry);
    RegisterAnimTypes(registry);
    RegisterFxTypes(registry);
    RegisterNavTypes(registry);
    RegisterTweenTypes(registry);
    // Two folders are named ui: this call covers the platform's, and the last call covers the
    // game's.
    RegisterPlatformUiTypes(registry);
    RegisterAudioTypes(registry);
    // The AI toolkit.
    RegisterBlackboardTypes(registry);
    RegisterTreeTypes(registry);
    RegisterNodesTypes(registry);
    RegisterDetectionTypes(registry);
    RegisterVisionTypes(registry);
    RegisterPawnTypes(registry);
    // The game.
    RegisterFlowTypes(registry);
    RegisterPlayerTypes(registry);
    RegisterCombatTypes(registry);
    RegisterServicesTypes(registry);
    RegisterUiTypes(registry);
}

}  // namespace sky::app
