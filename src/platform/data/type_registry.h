#pragma once
// The reflection registry: every component type declares its name (the class name the game
// uses), its base, its authored fields and its invokable operations, in one plain declaration
// list next to its code:
//
//   const auto kDeclared = DeclareType<LevelLoader, Behaviour>("LevelLoader")
//       .Field("levels", &LevelLoader::levels)
//       .Op("NextLevel", &LevelLoader::NextLevel);
//
// Instantiate copies authored fields through it; the data layer reads them from JSON; inspector
// events, button wiring and input scripts call operations by name.
#include <concepts>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/field_info.h"
#include "platform/data/field_traits.h"
#include "platform/scene/game_object.h"

namespace sky {

// A report that events hand to operations as it is, never read from data (a contact report).
// Such a type names itself for messages: static constexpr const char* kEventReportName.
template <class T>
concept EventReport = requires {
    { T::kEventReportName } -> std::convertible_to<const char*>;
};

// An argument of an operation: a JSON value, an object when the caller passes one (an
// inspector event handing a button its own rect transform, a trigger report its collider), or
// a report an event passes on (valid only during the call).
struct OpArg {
    nlohmann::json value;
    Object* object = nullptr;
    const void* report = nullptr;
    const std::type_info* reportType = nullptr;
};

// One parameter of an operation, as data sees it: an object (a pointer, reference or Ref
// parameter), a report (an EventReport taken by reference or pointer), or a value that check()
// reads from JSON, so that an authored constant is checked when it loads.
struct ParamInfo {
    bool isObject = false;
    RefKind object{"object"};
    void (*check)(const nlohmann::json& value, ReadContext& context) = nullptr;
    const std::type_info* report = nullptr;  // the report type, for report parameters
    const char* reportName = nullptr;
};

struct OpInfo {
    std::string name;
    bool isStatic = false;
    std::size_t arity = 0;
    // Objects and reports reach the operation by reference: nothing is copied or allocated.
    std::function<void(Component* self, std::span<const OpArg> args)> invoke;
    std::vector<ParamInfo> params;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* (*baseOf)() = nullptr;
    std::unique_ptr<Component> (*create)() = nullptr;  // null for abstract types
    Component* (*addTo)(GameObject&) = nullptr;        // null for abstract types
    void* (*cast)(Component*) = nullptr;
    const void* (*castConst)(const Component*) = nullptr;
    std::uint32_t hookMask = 0;
    std::vector<std::unique_ptr<FieldInfo>> fields;
    std::vector<OpInfo> ops;

    const TypeInfo* base() const { return baseOf != nullptr ? baseOf() : nullptr; }
    // Field and operation lookups search the base types too.
    const FieldInfo* FindField(std::string_view fieldName) const;
    const OpInfo* FindOp(std::string_view opName) const;
    // The operation of that name taking arity arguments (overloads share a name), else the
    // first of that name, so that a wrong count is reported by the operation itself.
    const OpInfo* FindOp(std::string_view opName, std::size_t arity) const;
    bool IsA(const TypeInfo& other) const;
    // A new component of this type. Its type and hook mask are not set (the component does not
    // let the registry set them); AddTo below makes a fully typed one.
    std::unique_ptr<Component> Create() const;
    // A new component of this type on the object, its type and hook mask set (it wakes at once
    // on a live, active object).
    Component* AddTo(GameObject& object) const;
    // Copies every authored field, base types first.
    void CopyFields(const Component& source, Component& destination) const;
    void RemapFields(Component& component, const RemapTable& table) const;
};

class TypeRegistry {
public:
    static TypeRegistry& Get();
    const TypeInfo* Find(std::string_view name) const;
    TypeInfo& Add(std::string name);
    const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
};

template <class T>
const TypeInfo* TypeOf() {
    return TypeSlot<T>::info;
}

// Invokes an operation by "Type.Operation" on the first component of that type on an active
// object (static operations need none); of overloads, the one taking as many arguments as
// given. Throws MissingKeyError for unknown names and
// MissingReferenceError when no such component is live.
void InvokeByName(World& world, std::string_view qualifiedName, const std::vector<OpArg>& args);

// The component that InvokeByName calls a non-static operation of the type on: the first one
// of that type (or derived from it) on an active object, in root order; null when there is none.
Component* FindLiveComponent(World& world, const TypeInfo& type);

namespace detail {

// Fails unless value is one of names' values. An enumeration that names no values at all is an
// open set (pool keys, property kinds) and takes every value of its type.
void CheckNamedEnumValue(const std::vector<std::pair<std::string, int>>& names, long long value,
                         ReadContext& context);

// Reads one value argument of an operation, the same way for a call (input scripts) and for a
// constant that a level binding gives. Unlike an authored field, an enumeration argument must
// be one of its named values: the operation has nothing to do with any other.
template <class Plain>
void ReadArgument(const nlohmann::json& value, Plain& out, ReadContext& context) {
    FieldTraits<Plain>::Read(value, out, context);
    if constexpr (std::is_enum_v<Plain>) {
        CheckNamedEnumValue(EnumNames<Plain>::values, static_cast<long long>(out), context);
    }
}

// Parameters taken by reference to an object or a report are handed the caller's own; every
// other parameter gets a converted value of its own.
template <class T>
using StoredArg = std::conditional_t<std::is_lvalue_reference_v<T> &&
                                         (std::is_base_of_v<Object, std::remove_cvref_t<T>> ||
                                          EventReport<std::remove_cvref_t<T>>),
                                     T, std::remove_cvref_t<T>>;

// The report an argument carries, null when it carries none; another type is an invalid cast.
template <class R>
R* ReportOf(const OpArg& arg) {
    if (arg.report == nullptr) {
        return nullptr;
    }
    if (arg.reportType == nullptr || *arg.reportType != typeid(R)) {
        throw InvalidCastError(std::string("argument: expected a ") + R::kEventReportName);
    }
    return const_cast<R*>(static_cast<const R*>(arg.report));
}

template <class T>
StoredArg<T> ConvertArg(const OpArg& arg) {
    using Plain = std::remove_cvref_t<T>;
    if constexpr (std::is_pointer_v<Plain>) {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<Plain>>;
        if constexpr (EventReport<Pointee>) {
            return ReportOf<Pointee>(arg);
        } else {
            if (arg.object == nullptr) {
                return nullptr;
            }
            auto* typed = dynamic_cast<Pointee*>(arg.object);
            if (typed == nullptr) {
                throw InvalidCastError("argument is not of the expected type");
            }
            return typed;
        }
    } else if constexpr (std::is_base_of_v<Object, Plain>) {
        Plain* typed = ConvertArg<Plain*>(arg);
        if (typed == nullptr) {
            throw MissingReferenceError("argument: no object was passed");
        }
        return *typed;
    } else if constexpr (EventReport<Plain>) {
        Plain* report = ReportOf<Plain>(arg);
        if (report == nullptr) {
            throw InvalidCastError(std::string("argument: expected a ") + Plain::kEventReportName);
        }
        return *report;
    } else if constexpr (IsRef<Plain>::value) {
        using Pointee = typename IsRef<Plain>::Target;
        return Plain(ConvertArg<Pointee*>(arg));
    } else if constexpr (std::is_same_v<Plain, std::string_view>) {
        // A view of the argument's own text, which outlives the call.
        if (!arg.value.is_string()) {
            throw InvalidCastError("argument: expected a string");
        }
        return std::string_view(arg.value.template get_ref<const std::string&>());
    } else {
        Plain value{};
        ArgReadContext context;
        ReadArgument(arg.value, value, context);
        return value;
    }
}

template <class P>
struct PointeeOf {
    using type = std::remove_pointer_t<P>;
};
template <class T>
struct PointeeOf<Ref<T>> {
    using type = T;
};

template <class T>
ParamInfo MakeParam() {
    using Plain = std::remove_cvref_t<T>;
    // What a pointer or Ref points at, or the type itself.
    using Pointee = std::remove_cv_t<typename PointeeOf<Plain>::type>;
    ParamInfo param;
    if constexpr (EventReport<Pointee>) {
        param.report = &typeid(Pointee);
        param.reportName = Pointee::kEventReportName;
    } else if constexpr (std::is_pointer_v<Plain> || IsRef<Plain>::value ||
                         std::is_base_of_v<Object, Plain>) {
        param.isObject = true;
        param.object = RefKind{WantedName<Pointee>(), &FieldTraits<Ref<Pointee>>::Accepts};
    } else {
        param.check = [](const nlohmann::json& value, ReadContext& context) {
            using Stored =
                std::conditional_t<std::is_same_v<Plain, std::string_view>, std::string, Plain>;
            Stored scratch{};
            ReadArgument(value, scratch, context);
        };
    }
    return param;
}

template <class... Params, std::size_t... I>
auto ConvertArgs(std::span<const OpArg> args, std::index_sequence<I...>) {
    if (args.size() < sizeof...(Params)) {
        throw OutOfRangeError("args: expected " + std::to_string(sizeof...(Params)) +
                              " argument(s)");
    }
    return std::tuple<StoredArg<Params>...>(ConvertArg<Params>(args[I])...);
}

}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(&info) {}

    template <class F>
    TypeBuilder& Field(std::string name, F T::*member) {
        info_->fields.push_back(std::make_unique<MemberField<T, F>>(std::move(name), member));
        return *this;
    }
    // Marks the field declared last as one that every component written in data must give.
    TypeBuilder& Required() {
        info_->fields.back()->SetRequired();
        return *this;
    }

    template <class R, class... Params>
    TypeBuilder& Op(std::string name, R (T::*method)(Params...)) {
        OpInfo op{std::move(name), false, sizeof...(Params), {}, {detail::MakeParam<Params>()...}};
        op.invoke = [method](Component* self, std::span<const OpArg> args) {
            auto converted =
                detail::ConvertArgs<Params...>(args, std::index_sequence_for<Params...>{});
            T* typed = dynamic_cast<T*>(self);
            if (typed == nullptr) {
                throw InvalidCastError("operation called on a component of another type");
            }
            std::apply([&](auto&&... values) { (typed->*method)(values...); }, converted);
        };
        info_->ops.push_back(std::move(op));
        return *this;
    }

    template <class R, class... Params>
    TypeBuilder& StaticOp(std::string name, R (*function)(Params...)) {
        OpInfo op{std::move(name), true, sizeof...(Params), {}, {detail::MakeParam<Params>()...}};
        op.invoke = [function](Component*, std::span<const OpArg> args) {
            auto converted =
                detail::ConvertArgs<Params...>(args, std::index_sequence_for<Params...>{});
            std::apply([&](auto&&... values) { function(values...); }, converted);
        };
        info_->ops.push_back(std::move(op));
        return *this;
    }

private:
    TypeInfo* info_;
};

// Declares a component type. Abstract types get no factory.
template <class T, class Base = Component>
TypeBuilder<T> DeclareType(std::string name) {
    TypeInfo& info = TypeRegistry::Get().Add(std::move(name));
    if constexpr (!std::is_same_v<Base, Component>) {
        info.baseOf = [] { return TypeSlot<Base>::info; };
    }
    if constexpr (!std::is_abstract_v<T>) {
        info.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        info.addTo = [](GameObject& object) -> Component* { return object.AddComponent<T>(); };
    }
    info.cast = [](Component* component) -> void* { return static_cast<T*>(component); };
    info.castConst = [](const Component* component) -> const void* {
        return static_cast<const T*>(component);
    };
    info.hookMask = HookMaskOf<T>();
    TypeSlot<T>::info = &info;
    return TypeBuilder<T>(info);
}

}  // namespace sky
