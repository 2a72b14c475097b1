#include "platform/graphics/light.h"

#include "platform/data/type_registry.h"
#include "platform/graphics/live_list.h"
#include "platform/scene/transform.h"

namespace sky {
namespace {

LiveList<Light>& LiveLights() {
    static LiveList<Light> list;
    return list;
}

}  // namespace

const bool Light::kDeclared = [] {
    DeclareType<Light, Behaviour>("Light")
        .Field("color", &Light::color_)
        .Field("intensity", &Light::intensity_);
    return true;
}();

Light::~Light() {
    LiveLights().Remove(liveSlot_, &Light::liveSlot_);
}

Vector3 Light::direction() const {
    return transform().forward();
}

void Light::OnEnable() {
    LiveLights().Add(*this, liveSlot_);
}

void Light::OnDisable() {
    LiveLights().Remove(liveSlot_, &Light::liveSlot_);
}

const std::vector<Light*>& Light::Live() {
    return LiveLights().items();
}

}  // namespace sky
