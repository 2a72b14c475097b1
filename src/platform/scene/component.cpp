/*
 * Forwards a component's questions to its game object; only world() accepts a component that has
 * none and returns null.
 */
#include "platform/scene/component.h"

#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace sky {

Transform& Component::transform() const {
    return gameObject_->transform();
}

World* Component::world() const {
    return gameObject_ != nullptr ? gameObject_->world() : nullptr;
}

const std::string& Component::name() const {
    return gameObject_->name();
}

bool Component::CompareTag(const std::string& tag) const {
    return gameObject_->CompareTag(tag);
}

// The world is told only of a real change, after the flag holds its new value.
void Component::SetEnabledFlag(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    if (World* owner = world()) {
        owner->OnComponentFlagChanged(*this);
    }
}

}  // namespace sky
