#include "platform/graphics/light.h"

#include "platform/data/type_registry.h"
#include "platform/graphics/render_lists.h"
#include "platform/scene/transform.h"

namespace sky {

const bool Light::kDeclared = [] {
    DeclareType<Light, Behaviour>("Light")
        .Field("color", &Light::color_)
        .Field("intensity", &Light::intensity_);
    return true;
}();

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
