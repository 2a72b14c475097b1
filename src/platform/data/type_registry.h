#pragma once
// The reflection registry: one list of every reflected type (components, records, tree nodes,
// blackboard kinds and enumerations), filled by explicit calls at start-up. Each source folder
// has one Register<Folder>Types(TypeRegistry&) in its register_types.cpp that lists its types;
// app::Run, the benchmarks, the test main, the fuzz targets and the tools call those functions
// (app/register_all_types.h holds the order). Nothing registers itself from a static
// initialiser, so no library has to be linked whole.
//
// Every type is declared in the same shape: its name (the name data uses), its base, its
// authored fields (each with its kind, taken from its C++ type; its default is the value of a
// new object of the type), its operations (each parameter with its kind) and its events
// (fields of the InspectorEvent kind):
//
//   void RegisterFlowTypes(TypeRegistry& registry) {
//       if (!registry.BeginFolder("flow")) {
//           return;  // registered already
//       }
//       registry.Enum<GameState>("GameState", kGameStateNames);  // the table beside the enum
//       registry.Declare<LevelProperties>("LevelProperties")     // a record
//           .Field("level", &LevelProperties::level);
//       registry.Declare<GameManager, Behaviour>("GameManager")
//           .Field("player", &GameManager::player)
//           .NonNull()  // the level check requires the vehicle here
//           .Op("StartGame", &GameManager::StartGame)
//           .StaticOp("EndGame", &GameManager::EndGame);
//   }
//
// and, in the game's screens, an event and an operation whose second argument has a range:
//
//       registry.Declare<UIManager, Behaviour>("UIManager")
//           .Field("OnLevelStarted", &UIManager::OnLevelStarted)  // an InspectorEvent field
//           .Op("SpawnMoney", &UIManager::SpawnMoney)
//           .ArgRange(1, 0, std::nullopt);  // no negative amount
//
// A field added to a component goes into its folder's register_types.cpp, in the chain of
// its type: .Field("name", &Type::member) with the name data uses.
//
// The category follows from the C++ type: a Component is a component type, an enumeration an
// enumeration (its names come from the one table next to it), a BehaviorNode a tree node kind
// and a Blackboard a blackboard kind (those two say so in node_kind.h and blackboard_kind.h);
// any other class is a record, a plain value struct stored in authored fields whose missing
// fields keep the struct's defaults. Marks apply to the field or operation declared last:
//   Required()          every owner written in data must give the field
//   NonNull()           an authored reference the component cannot work without: loading
//                       refuses one written as null, and one a whole level or scene leaves
//                       empty (a template may leave it for an override to fill)
//   NotNegative()       data may not set the field below 0 (Min(m) for another bound; tree
//                       assets refuse a negative node parameter, other owners only record it)
//   Selects(keyKind)    a node's key selector, reading keys of that BlackboardKeyKind
//   ArgRange(i, lo, hi) the operation's argument i must lie within [lo, hi]
//   Abstract()          a base that data cannot name (it has no behaviour of its own)
//
// Instantiate copies authored fields through it; the data layer reads them from JSON; inspector
// events, button wiring and input scripts call operations by name.
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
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
    FieldKind kind = FieldKind::Other;  // of a value parameter, as for a field of its type
    bool isObject = false;
    RefKind object{"object"};
    void (*check)(const nlohmann::json& value, ReadContext& context) = nullptr;
    const std::type_info* report = nullptr;  // the report type, for report parameters
    const char* reportName = nullptr;
    // The range a number argument must lie in; either end may be open.
    std::optional<double> min;
    std::optional<double> max;
};

// Checks a value argument as it will be read (its kind, an enumeration's names) and against
// its declared range. Fails through context.
void CheckArgument(const ParamInfo& param, const nlohmann::json& value, ReadContext& context);

struct OpInfo {
    std::string name;
    bool isStatic = false;
    std::size_t arity = 0;
    // Objects and reports reach the operation by reference: nothing is copied or allocated.
    std::function<void(Component* self, std::span<const OpArg> args)> invoke;
    std::vector<ParamInfo> params;
};

enum class TypeCategory { Component, Record, Node, Blackboard, Enum };

// "component type", "record type", "node kind", "blackboard kind", "enumeration".
const char* CategoryName(TypeCategory category);

struct TypeInfo {
    std::string name;
    TypeCategory category = TypeCategory::Component;
    std::type_index cppType = typeid(void);
    const TypeInfo* (*baseOf)() = nullptr;
    // A new object of the type, as a pointer to the root of its hierarchy (Component,
    // BehaviorNode, Blackboard, or the record itself); null for abstract types and enumerations.
    void* (*make)() = nullptr;
    void (*destroy)(void* root) = nullptr;
    std::unique_ptr<Component> (*create)() = nullptr;  // components only; null for abstract ones
    Component* (*addTo)(GameObject&) = nullptr;        // components only; null for abstract ones
    // The object seen as this type, from a pointer to the root of its hierarchy.
    void* (*cast)(void* root) = nullptr;
    const void* (*castConst)(const void* root) = nullptr;
    std::uint32_t hookMask = 0;
    std::vector<std::unique_ptr<FieldInfo>> fields;
    std::vector<OpInfo> ops;
    // An enumeration's named values, in declaration order; empty for an open set.
    std::vector<std::pair<std::string, long long>> enumValues;

    const TypeInfo* base() const { return baseOf != nullptr ? baseOf() : nullptr; }
    bool IsAbstract() const { return make == nullptr; }
    // Field and operation lookups search the base types too.
    const FieldInfo* FindField(std::string_view fieldName) const;
    // The same, also giving the type that declares the field.
    const FieldInfo* FindField(std::string_view fieldName, const TypeInfo*& declaring) const;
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
    // A new object of a node, blackboard or record type, owned as its hierarchy's root.
    template <class Root>
    std::unique_ptr<Root> New() const {
        if (make == nullptr) {
            throw InvalidCastError(std::string(CategoryName(category)) + " " + name +
                                   " is abstract and cannot be created");
        }
        return std::unique_ptr<Root>(static_cast<Root*>(make()));
    }
    // The value of every authored field (base types first) of a new object of this type: the
    // defaults data starts from. Empty for abstract types and enumerations.
    nlohmann::json Defaults() const;
    // Copies every authored field, base types first.
    void CopyFields(const Component& source, Component& destination) const;
    void RemapFields(Component& component, const RemapTable& table) const;
};

template <class T>
class TypeBuilder;

class TypeRegistry {
public:
    // The process's registry. It starts empty; the Register<Folder>Types calls fill it.
    static TypeRegistry& Get();

    // True the first time a folder starts registering its types, false afterwards, so that
    // registering a folder twice (the test main and app::Run both do) adds nothing.
    bool BeginFolder(std::string_view folder);

    // Declares a type (see the opening comment); DuplicateKeyError when a type of the same
    // category already has the name.
    template <class T, class Base = void>
    TypeBuilder<T> Declare(std::string name);
    // Declares an enumeration and its names. Without a table it is an open set: any value of
    // its type is accepted.
    template <class E, std::size_t N>
    void Enum(std::string name, const EnumName<E> (&table)[N]);
    template <class E>
    void OpenEnum(std::string name);

    // A component type by name.
    const TypeInfo* Find(std::string_view name) const {
        return Find(name, TypeCategory::Component);
    }
    const TypeInfo* Find(std::string_view name, TypeCategory category) const;
    // The registered type of an object's dynamic C++ type.
    const TypeInfo* Find(std::type_index type) const;
    TypeInfo& Add(std::string name, TypeCategory category, std::type_index type);
    const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::vector<std::string> folders_;
};

// Which hierarchy a declared class belongs to, and so its category: components here; tree
// nodes and blackboards add their own in node_kind.h and blackboard_kind.h. Any other class
// is its own root: a record.
template <class T, class Enable = void>
struct ReflectedRoot {
    using type = T;
    static constexpr TypeCategory kCategory = TypeCategory::Record;
};
template <class T>
struct ReflectedRoot<T, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    using type = Component;
    static constexpr TypeCategory kCategory = TypeCategory::Component;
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

// Reads one value argument of an operation, the same way for a call (input scripts) and for a
// constant that a level binding gives, and the same way as an authored field of its type.
template <class Plain>
void ReadArgument(const nlohmann::json& value, Plain& out, ReadContext& context) {
    FieldTraits<Plain>::Read(value, out, context);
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
    param.kind = FieldTraits<Plain>::kKind;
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
    TypeBuilder& Required() {
        LastField().SetRequired();
        return *this;
    }
    TypeBuilder& NonNull() {
        if (LastField().kind() != FieldKind::Reference) {
            throw InvalidCastError(info_->name + "." + LastField().name() +
                                   ": only a reference can be marked NonNull");
        }
        LastField().SetNonNull();
        return *this;
    }
    TypeBuilder& Min(double min) {
        LastField().SetMin(min);
        return *this;
    }
    TypeBuilder& NotNegative() { return Min(0.0); }
    template <class KeyKind>
    TypeBuilder& Selects(KeyKind keyKind) {
        LastField().SetSelectsKey(static_cast<int>(keyKind));
        return *this;
    }
    TypeBuilder& Abstract() {
        info_->make = nullptr;
        info_->create = nullptr;
        info_->addTo = nullptr;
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

    // Bounds argument index of the operation declared last; a bound left out stays open.
    TypeBuilder& ArgRange(std::size_t index, std::optional<double> min, std::optional<double> max) {
        if (info_->ops.empty() || index >= info_->ops.back().params.size()) {
            throw OutOfRangeError(info_->name + ": ArgRange names no argument of an operation");
        }
        ParamInfo& param = info_->ops.back().params[index];
        param.min = min;
        param.max = max;
        return *this;
    }

private:
    FieldInfo& LastField() {
        if (info_->fields.empty()) {
            throw OutOfRangeError(info_->name + ": a field mark needs a field before it");
        }
        return *info_->fields.back();
    }

    TypeInfo* info_;
};

template <class T, class Base>
TypeBuilder<T> TypeRegistry::Declare(std::string name) {
    static_assert(!std::is_enum_v<T>, "enumerations are declared with Enum");
    using Root = typename ReflectedRoot<T>::type;
    constexpr TypeCategory category = ReflectedRoot<T>::kCategory;
    static_assert(std::is_void_v<Base> || std::is_base_of_v<Base, T>, "Base must be a base of T");
    TypeInfo& info = Add(std::move(name), category, typeid(T));
    if constexpr (!std::is_void_v<Base> && !std::is_same_v<Base, Component> &&
                  !std::is_same_v<Base, T>) {
        info.baseOf = [] { return TypeSlot<Base>::info; };
    }
    if constexpr (!std::is_abstract_v<T>) {
        static_assert(std::is_default_constructible_v<T>, "reflected types are made from data");
        info.make = []() -> void* { return static_cast<Root*>(new T()); };
        info.destroy = [](void* root) { delete static_cast<Root*>(root); };
        if constexpr (category == TypeCategory::Component) {
            info.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
            info.addTo = [](GameObject& object) -> Component* { return object.AddComponent<T>(); };
        }
    }
    if constexpr (category == TypeCategory::Record) {
        static_assert(std::is_copy_assignable_v<T>, "records are plain values");
    }
    info.cast = [](void* root) -> void* { return static_cast<T*>(static_cast<Root*>(root)); };
    info.castConst = [](const void* root) -> const void* {
        return static_cast<const T*>(static_cast<const Root*>(root));
    };
    if constexpr (category == TypeCategory::Component) {
        info.hookMask = HookMaskOf<T>();
    }
    TypeSlot<T>::info = &info;
    return TypeBuilder<T>(info);
}

template <class E, std::size_t N>
void TypeRegistry::Enum(std::string name, const EnumName<E> (&table)[N]) {
    static_assert(std::is_enum_v<E>);
    TypeInfo& info = Add(std::move(name), TypeCategory::Enum, typeid(E));
    for (const EnumName<E>& entry : table) {
        info.enumValues.emplace_back(std::string(entry.name), static_cast<long long>(entry.value));
    }
    TypeSlot<E>::info = &info;
}

template <class E>
void TypeRegistry::OpenEnum(std::string name) {
    static_assert(std::is_enum_v<E>);
    TypeSlot<E>::info = &Add(std::move(name), TypeCategory::Enum, typeid(E));
}

}  // namespace sky
