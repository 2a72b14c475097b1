/*
 * Looks up states, parameters and clips by name with one linear search, giving the index by which
 * the rest of the controller data refers to them, and tells how long a state's clip lasts.
 */
#include "platform/anim/animator_controller.h"

namespace sky {
namespace {

template <class T>
int IndexByName(const std::vector<T>& items, std::string_view name) {
    // The first match wins, so a duplicate name hides later items.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return AnimatorController::kNotFound;
}

}  // namespace

int AnimatorController::FindState(std::string_view name) const {
    return IndexByName(states, name);
}

int AnimatorController::FindParameter(std::string_view name) const {
    return IndexByName(parameters, name);
}

int AnimatorController::FindClip(std::string_view name) const {
    return IndexByName(clips, name);
}

float AnimatorController::StateLength(int state) const {
    const int clip = states[static_cast<std::size_t>(state)].clip;
    return clip < 0 ? 0.0f : clips[static_cast<std::size_t>(clip)].length;
}

}  // namespace sky
