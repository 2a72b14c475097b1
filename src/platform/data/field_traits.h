#pragma once
// How each kind of authored field is copied, remapped and read from or written to JSON. One
// FieldTraits specialisation per C++ type; the registry's fields call them. Class types
// without a specialisation are records: their fields come from the registry (type_registry.h).
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/errors.h"
#include "platform/core/types.h"
#include "platform/data/enum_names.h"
#include "platform/data/nearest_name.h"
#include "platform/data/remap_table.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"

namespace sky {

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Enum,
    Vector2,
    Vector3,
    Vector4,
    Rotation,
    LayerMask,
    Reference,
    TemplateReference,
    List,
    Record,
    Event,
    Other,
};

// What a reference field may point at: an object or component that accepts() takes, and when
// type is set, a component of that registered type (or a subtype).
struct RefKind {
    const char* wanted;  // for messages: "GameObject", "Transform", "component"
    bool (*accepts)(Object*) = nullptr;
    const TypeInfo* type = nullptr;
};

// What reading needs beyond the value itself: where it stands (for error messages) and how to
// resolve references. The data layer provides the full context; operation arguments use a
// plain one that knows no objects.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // Throws a DataError naming the file and the place of the value being read.
    [[noreturn]] virtual void Fail(const std::string& message) = 0;
    // Places a nested value (an array index or an object key) for error messages.
    virtual void Enter(const std::string& /*key*/) {}
    virtual void Leave() {}
    // Resolves {"ref": ...} (and its component form) into target once the tree it points into
    // is complete.
    virtual void ReadReference(const nlohmann::json& value, ObjectId& target,
                               const RefKind& kind) = 0;
    // Resolves {"asset": "templates/x.json"} into the id of the loaded template asset.
    virtual ObjectId ReadTemplate(const nlohmann::json& value) = 0;
};

class ArgReadContext final : public ReadContext {
public:
    [[noreturn]] void Fail(const std::string& message) override {
        throw InvalidCastError("argument: " + message);
    }
    void ReadReference(const nlohmann::json&, ObjectId&, const RefKind&) override {
        Fail("references cannot be given as plain values");
    }
    ObjectId ReadTemplate(const nlohmann::json&) override {
        Fail("templates cannot be given as plain values");
    }
};

// The named values of a registered enumeration ({name, number}); null when the enumeration
// was never registered. An empty list is an open set that takes every value of its type.
const std::vector<std::pair<std::string, long long>>* EnumValuesOf(const TypeInfo* info);

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

// Records (plain value structs with declared fields), registered like every other type.
void ReadRecord(const TypeInfo* info, void* record, const nlohmann::json& value,
                ReadContext& context);
void RemapRecord(const TypeInfo* info, void* record, const RemapTable& table);
nlohmann::json WriteRecord(const TypeInfo* info, const void* record);

// Fails unless number is one of names' values; an empty list (an open set) takes every number.
void CheckEnumNumber(const std::vector<std::pair<std::string, long long>>& names, long long number,
                     ReadContext& context);

// {"ref": path from the root of the object's tree} (with "component" for components), or null.
nlohmann::json WriteReference(const Object* object);

// Whole numbers that fit T exactly; 3.0 counts as whole.
bool ReadWholeNumber(const nlohmann::json& value, long double low, long double high,
                     long double& out);

template <class T, class Enable = void>
struct FieldTraits {
    static constexpr FieldKind kKind = std::is_class_v<T> ? FieldKind::Record : FieldKind::Other;
    static void Remap(T& value, const RemapTable& table) {
        if constexpr (std::is_class_v<T>) {
            RemapRecord(TypeSlot<T>::info, &value, table);
        }
    }
    static void Read(const nlohmann::json& value, T& out, ReadContext& context) {
        if constexpr (std::is_class_v<T>) {
            ReadRecord(TypeSlot<T>::info, &out, value, context);
        } else {
            context.Fail("this field cannot be read from data");
        }
    }
    static nlohmann::json Write(const T& value) {
        if constexpr (std::is_class_v<T>) {
            return WriteRecord(TypeSlot<T>::info, &value);
        } else {
            return nullptr;
        }
    }
};

template <>
struct FieldTraits<bool> {
    static constexpr FieldKind kKind = FieldKind::Bool;
    static void Remap(bool&, const RemapTable&) {}
    static void Read(const nlohmann::json& value, bool& out, ReadContext& context) {
        if (!value.is_boolean()) {
            context.Fail("expected true or false");
        }
        out = value.get<bool>();
    }
    static nlohmann::json Write(bool value) { return value; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr FieldKind kKind = FieldKind::Int;
    static void Remap(T&, const RemapTable&) {}
    static void Read(const nlohmann::json& value, T& out, ReadContext& context) {
        long double whole = 0;
        if (!value.is_number()) {
            context.Fail("expected a whole number");
        }
        if (!ReadWholeNumber(value, static_cast<long double>(std::numeric_limits<T>::min()),
                             static_cast<long double>(std::numeric_limits<T>::max()), whole)) {
            context.Fail("expected a whole number from " +
                         std::to_string(std::numeric_limits<T>::min()) + " to " +
                         std::to_string(std::numeric_limits<T>::max()));
        }
        out = static_cast<T>(whole);
    }
    static nlohmann::json Write(T value) { return value; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr FieldKind kKind = FieldKind::Float;
    static void Remap(T&, const RemapTable&) {}
    static void Read(const nlohmann::json& value, T& out, ReadContext& context) {
        if (!value.is_number()) {
            context.Fail("expected a number");
        }
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<T>::max()) {
            context.Fail("number out of range");
        }
        out = static_cast<T>(number);
    }
    static nlohmann::json Write(T value) { return value; }
};

template <>
struct FieldTraits<std::string> {
    static constexpr FieldKind kKind = FieldKind::String;
    static void Remap(std::string&, const RemapTable&) {}
    static void Read(const nlohmann::json& value, std::string& out, ReadContext& context) {
        if (!value.is_string()) {
            context.Fail("expected a string");
        }
        out = value.get<std::string>();
    }
    static nlohmann::json Write(const std::string& value) { return value; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    using Underlying = std::underlying_type_t<E>;
    static constexpr FieldKind kKind = FieldKind::Enum;
    static void Remap(E&, const RemapTable&) {}
    // By name, or by number. Either must be one of the registered names' values, unless the
    // enumeration is an open set (registered without names) or was never registered.
    static void Read(const nlohmann::json& value, E& out, ReadContext& context) {
        const auto* names = EnumValuesOf(TypeSlot<E>::info);
        if (value.is_number()) {
            long double whole = 0;
            if (!ReadWholeNumber(
                    value, static_cast<long double>(std::numeric_limits<Underlying>::min()),
                    static_cast<long double>(std::numeric_limits<Underlying>::max()), whole)) {
                context.Fail("enumeration value out of range");
            }
            const auto number = static_cast<Underlying>(whole);
            if (names != nullptr) {
                CheckEnumNumber(*names, static_cast<long long>(number), context);
            }
            out = static_cast<E>(number);
            return;
        }
        if (value.is_string()) {
            const auto& text = value.get_ref<const std::string&>();
            if (names != nullptr) {
                for (const auto& [name, number] : *names) {
                    if (name == text) {
                        out = static_cast<E>(number);
                        return;
                    }
                }
            }
            std::vector<std::string> known;
            if (names != nullptr) {
                for (const auto& entry : *names) {
                    known.push_back(entry.first);
                }
            }
            context.Fail("unknown name \"" + text + "\"" + DidYouMean(text, known));
        }
        context.Fail("expected a name or a whole number");
    }
    static nlohmann::json Write(E value) {
        if (const auto* names = EnumValuesOf(TypeSlot<E>::info)) {
            for (const auto& [name, number] : *names) {
                if (number == static_cast<long long>(value)) {
                    return name;
                }
            }
        }
        return static_cast<long long>(value);
    }
};

template <int N>
struct VectorFieldTraits {
    using V = glm::vec<N, float, glm::defaultp>;
    static constexpr FieldKind kKind =
        N == 2 ? FieldKind::Vector2 : (N == 3 ? FieldKind::Vector3 : FieldKind::Vector4);
    static void Remap(V&, const RemapTable&) {}
    static void Read(const nlohmann::json& value, V& out, ReadContext& context) {
        if (!value.is_array() || value.size() != static_cast<std::size_t>(N)) {
            // A literal per size: GCC 12 at -O3 misreads the joined string (-Warray-bounds).
            context.Fail(N == 2 ? "expected a list of 2 numbers"
                                : (N == 3 ? "expected a list of 3 numbers"
                                          : "expected a list of 4 numbers"));
        }
        for (int i = 0; i < N; ++i) {
            context.Enter(std::to_string(i));
            FieldTraits<float>::Read(value[static_cast<std::size_t>(i)], out[i], context);
            context.Leave();
        }
    }
    static nlohmann::json Write(const V& value) {
        nlohmann::json out = nlohmann::json::array();
        for (int i = 0; i < N; ++i) {
            out.push_back(value[i]);
        }
        return out;
    }
};

template <>
struct FieldTraits<Vector2> : VectorFieldTraits<2> {};
template <>
struct FieldTraits<Vector3> : VectorFieldTraits<3> {};
template <>
struct FieldTraits<Vector4> : VectorFieldTraits<4> {};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quaternion> {
    static constexpr FieldKind kKind = FieldKind::Rotation;
    static void Remap(Quaternion&, const RemapTable&) {}
    static void Read(const nlohmann::json& value, Quaternion& out, ReadContext& context);
    static nlohmann::json Write(const Quaternion& value);
};

template <class T>
const char* WantedName() {
    if constexpr (std::is_same_v<T, GameObject>) {
        return "GameObject";
    } else if constexpr (std::is_same_v<T, Transform>) {
        return "Transform";
    } else if constexpr (std::is_same_v<T, Object>) {
        return "object";
    } else {
        return "component";
    }
}

template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr FieldKind kKind = FieldKind::Reference;
    static void Remap(Ref<T>& value, const RemapTable& table) {
        if (Object* copy = table.Find(value.id())) {
            value = Ref<T>(static_cast<T*>(copy));
        }
    }
    static void Read(const nlohmann::json& value, Ref<T>& out, ReadContext& context) {
        if (value.is_null()) {
            out.Reset();
            return;
        }
        const char* wanted = WantedName<T>();
        if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<Component, T>) {
            if (TypeSlot<T>::info != nullptr) {
                wanted = TypeSlot<T>::info->name.c_str();
            }
        }
        context.ReadReference(value, out.idSlot(), RefKind{wanted, &Accepts});
    }
    static nlohmann::json Write(const Ref<T>& value) { return WriteReference(value.Get()); }
    static bool Accepts(Object* object) { return dynamic_cast<T*>(object) != nullptr; }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static constexpr FieldKind kKind = FieldKind::List;
    static void Remap(std::vector<T>& values, const RemapTable& table) {
        if constexpr (!std::is_same_v<T, bool>) {
            for (T& value : values) {
                FieldTraits<T>::Remap(value, table);
            }
        }
    }
    static void Read(const nlohmann::json& value, std::vector<T>& out, ReadContext& context) {
        if (!value.is_array()) {
            context.Fail("expected a list");
        }
        // Elements are read in place: references resolved later keep pointing into them.
        out.assign(value.size(), T{});
        for (std::size_t i = 0; i < value.size(); ++i) {
            context.Enter(std::to_string(i));
            if constexpr (std::is_same_v<T, bool>) {
                bool element = false;
                FieldTraits<bool>::Read(value[i], element, context);
                out[i] = element;
            } else {
                FieldTraits<T>::Read(value[i], out[i], context);
            }
            context.Leave();
        }
    }
    static nlohmann::json Write(const std::vector<T>& values) {
        nlohmann::json out = nlohmann::json::array();
        for (const T& value : values) {
            out.push_back(FieldTraits<T>::Write(value));
        }
        return out;
    }
};

// Copies a field value from a template to its copy. Plain assignment unless the traits say
// otherwise (inspector events copy their authored bindings, not the run-time listeners).
template <class T>
void CopyFieldValue(const T& source, T& destination) {
    if constexpr (requires { FieldTraits<T>::Copy(source, destination); }) {
        FieldTraits<T>::Copy(source, destination);
    } else {
        destination = source;
    }
}

}  // namespace sky
