#include "platform/anim/register_types.h"

#include "platform/anim/animator.h"
#include "platform/anim/animator_system.h"
#include "platform/data/type_registry.h"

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
