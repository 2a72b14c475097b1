#pragma once
// Which lifecycle hooks a component type overrides. The world keeps a list per hook, so a
// component is only ever called for the hooks it has. The mask is worked out at compile time
// from the member pointers: a hook that a type inherits from Component unchanged has the
// Component member pointer type, an overridden one has the type of the overriding class.
#include <cstdint>
#include <type_traits>

namespace sky {

class Component;

enum Hook : std::uint32_t {
    kHookUpdate = 1u << 0,
    kHookFixedUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
    kHookTrigger = 1u << 3,    // OnTriggerEnter, OnTriggerStay or OnTriggerExit
    kHookCollision = 1u << 4,  // OnCollisionEnter
};

namespace detail {
template <class T, class Member>
constexpr bool Overrides(Member) {
    return !std::is_same_v<Member, void (Component::*)()>;
}
template <class T, class Member, class Arg>
constexpr bool OverridesWithArg(Member) {
    return !std::is_same_v<Member, void (Component::*)(Arg)>;
}
}  // namespace detail

class Collider;
struct Collision;

template <class T>
constexpr std::uint32_t HookMaskOf() {
    std::uint32_t mask = 0;
    if (detail::Overrides<T>(&T::Update)) {
        mask |= kHookUpdate;
    }
    if (detail::Overrides<T>(&T::FixedUpdate)) {
        mask |= kHookFixedUpdate;
    }
    if (detail::Overrides<T>(&T::LateUpdate)) {
        mask |= kHookLateUpdate;
    }
    if (detail::OverridesWithArg<T, decltype(&T::OnTriggerEnter), Collider&>(&T::OnTriggerEnter) ||
        detail::OverridesWithArg<T, decltype(&T::OnTriggerStay), Collider&>(&T::OnTriggerStay) ||
        detail::OverridesWithArg<T, decltype(&T::OnTriggerExit), Collider&>(&T::OnTriggerExit)) {
        mask |= kHookTrigger;
    }
    if (detail::OverridesWithArg<T, decltype(&T::OnCollisionEnter), Collision&>(
            &T::OnCollisionEnter)) {
        mask |= kHookCollision;
    }
    return mask;
}

}  // namespace sky
