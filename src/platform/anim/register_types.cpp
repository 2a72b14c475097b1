#include "platform/anim/register_types.h"

#include "platform/anim/animator.h"
#include "platform/anim/animator_state_listener.h"
#include "platform/anim/animator_system.h"
#include "platform/anim/controller_loader.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/vector_math.h"
#include "platform/data/type_registry.h"
#include "platform/scene/game_object.h"
#include "platform/scene/guarded_call.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace sky {

void RegisterAnimTypes(TypeRegistry& registry) {
    if (!registry.BeginFolder("platform/anim")) {
        return;
    }
    // The parameter operations are invokable, so level design (inspector events, input scripts) can
    // drive an animator too.
    registry.Declare<Animator, Behaviour>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Op("SetBool", &Animator::SetBool)
        .Op("SetFloat", &Animator::SetFloat)
        .Op("SetInt", &Animator::SetInt)
        .Op("SetTrigger", &Animator::SetTrigger)
        .Op("ResetTrigger", &Animator::ResetTrigger)
        .Op("Play", &Animator::Play);
}

}  // namespace sky
