/*
 * Keeps the light in the world's RenderLists while it is enabled and derives its direction from
 * the transform.
 */
#include "platform/graphics/light.h"

#include "platform/graphics/render_lists.h"
#include "platform/scene/transform.h"

namespace sky {

Vector3 Light::direction() const {
    return transform().forward();
}

void Light::OnEnable() {
    world()->System<RenderLists>().Add(*this);
}

void Light::OnDisable() {
    world()->System<RenderLists>().Remove(*this);
}

}  // namespace sky
