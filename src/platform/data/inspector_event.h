#pragma once
// InspectorEvent<Args...>: an event wired in the level design. It holds authored bindings (call
// this operation on that component, with the event's argument or a constant of the binding's
// own) and run-time listeners added by code. Invoke calls the bindings in authored order, then
// the listeners in subscription order. A binding whose target was destroyed is skipped.
//
// In data: a list of {"target": {"ref": "Canvas", "component": "UIManager"},
//                     "method": "UIManager.OnPlayButtonClicked", "arg": {"ref": "Canvas/Play"}}.
// "target" may name just the object: the first component of the operation's type on it is
// taken. Static operations have no target. "arg" is a value or an object reference; without it
// the event's own argument is passed: an object (a trigger report's collider) or a report (a
// contact report) by reference, a value converted. An event of several values may also call an
// operation that takes them all (of overloads under one name, the one taking as many), in the
// event's order: {"target": ..., "method": "UIManager.SpawnMoney"} on an event of a position and
// an amount. An operation whose parameters cannot take the event's arguments is refused when
// the binding loads.
#include <array>
#include <span>
#include <tuple>
#include <vector>

#include "platform/data/type_registry.h"
#include "platform/scene/event.h"

namespace sky {

struct EventBinding {
    Ref<Component> target;  // empty for static operations
    const TypeInfo* type = nullptr;
    const OpInfo* op = nullptr;
    bool hasArg = false;
    nlohmann::json argValue;  // the constant, when it is a value
    Ref<Object> argObject;    // the constant, when it is an object
};

// What an event hands to its bindings: how many arguments, and whether the first is an
// object, a report (of which type) or a value.
struct EventSignature {
    std::size_t arity = 0;
    bool passesObject = false;
    const std::type_info* report = nullptr;
    const char* reportName = nullptr;
    // Of an event of several arguments: a value of each argument's type (null for an object or
    // a report), for checking an operation that takes them all as it loads.
    std::vector<nlohmann::json> samples;
};

void ReadEventBindings(const nlohmann::json& value, std::vector<EventBinding>& out,
                       const EventSignature& signature, ReadContext& context);
nlohmann::json WriteEventBindings(const std::vector<EventBinding>& bindings);
void RemapEventBindings(std::vector<EventBinding>& bindings, const RemapTable& table);
// eventArgs are the event's arguments, none for an event without any.
void InvokeEventBinding(const EventBinding& binding, std::span<const OpArg> eventArgs);

namespace detail {

template <class A>
constexpr bool PassesObject() {
    using Plain = std::remove_cv_t<std::remove_reference_t<A>>;
    if constexpr (std::is_pointer_v<Plain>) {
        return std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<Plain>>>;
    } else {
        return std::is_base_of_v<Object, Plain> || IsRef<Plain>::value;
    }
}

template <class A>
OpArg ToOpArg(const A& value) {
    using Plain = std::remove_cv_t<std::remove_reference_t<A>>;
    if constexpr (EventReport<Plain>) {
        return OpArg{nullptr, nullptr, &value, &typeid(Plain)};
    } else if constexpr (std::is_pointer_v<Plain> && PassesObject<A>()) {
        return OpArg{nullptr, const_cast<Object*>(static_cast<const Object*>(value))};
    } else if constexpr (std::is_base_of_v<Object, Plain>) {
        return OpArg{nullptr, const_cast<Object*>(static_cast<const Object*>(&value))};
    } else if constexpr (IsRef<Plain>::value) {
        return OpArg{nullptr, value.Get()};
    } else {
        return OpArg{FieldTraits<Plain>::Write(value), nullptr};
    }
}

template <class First, class... Rest>
OpArg FirstOpArg(const First& first, const Rest&...) {
    return ToOpArg<First>(first);
}

template <class A>
nlohmann::json SampleOf() {
    using Plain = std::remove_cvref_t<A>;
    if constexpr (EventReport<Plain> || PassesObject<A>()) {
        return nullptr;
    } else {
        return FieldTraits<Plain>::Write(Plain{});
    }
}

}  // namespace detail

template <class... Args>
class InspectorEvent {
public:
    using CallbackType = Callback<Args...>;

    void AddListener(CallbackType callback) { listeners_.Add(std::move(callback)); }
    bool RemoveListener(const CallbackType& callback) { return listeners_.Remove(callback); }
    // Removes the run-time listeners; the authored bindings stay.
    void RemoveAllListeners() { listeners_.Clear(); }

    void Invoke(Args... args) {
        if (!bindings_.empty()) {
            if constexpr (sizeof...(Args) > 1) {
                const std::array<OpArg, sizeof...(Args)> all{
                    detail::ToOpArg<std::remove_reference_t<Args>>(args)...};
                for (const EventBinding& binding : bindings_) {
                    InvokeEventBinding(binding, all);
                }
            } else if constexpr (sizeof...(Args) == 1) {
                const OpArg first = detail::FirstOpArg<std::remove_reference_t<Args>...>(args...);
                for (const EventBinding& binding : bindings_) {
                    InvokeEventBinding(binding, std::span<const OpArg>(&first, 1));
                }
            } else {
                for (const EventBinding& binding : bindings_) {
                    InvokeEventBinding(binding, {});
                }
            }
        }
        listeners_.Invoke(args...);
    }

    std::vector<EventBinding>& bindings() { return bindings_; }
    const std::vector<EventBinding>& bindings() const { return bindings_; }
    std::size_t listenerCount() const { return listeners_.size(); }

    static EventSignature Signature() {
        if constexpr (sizeof...(Args) > 0) {
            using First = std::tuple_element_t<0, std::tuple<Args...>>;
            using Plain = std::remove_cvref_t<First>;
            EventSignature signature;
            signature.arity = sizeof...(Args);
            if constexpr (EventReport<Plain>) {
                signature.report = &typeid(Plain);
                signature.reportName = Plain::kEventReportName;
            } else {
                signature.passesObject = detail::PassesObject<First>();
            }
            if constexpr (sizeof...(Args) > 1) {
                signature.samples = {detail::SampleOf<Args>()...};
            }
            return signature;
        } else {
            return EventSignature{};
        }
    }

private:
    std::vector<EventBinding> bindings_;
    Event<Args...> listeners_;
};

template <class... Args>
struct FieldTraits<InspectorEvent<Args...>> {
    using E = InspectorEvent<Args...>;
    static constexpr FieldKind kKind = FieldKind::Event;
    // A copy gets the authored bindings; listeners belong to the running original.
    static void Copy(const E& source, E& destination) {
        destination.bindings() = source.bindings();
    }
    static void Remap(E& value, const RemapTable& table) {
        RemapEventBindings(value.bindings(), table);
    }
    static void Read(const nlohmann::json& value, E& out, ReadContext& context) {
        ReadEventBindings(value, out.bindings(), E::Signature(), context);
    }
    static nlohmann::json Write(const E& value) { return WriteEventBindings(value.bindings()); }
};

}  // namespace sky
