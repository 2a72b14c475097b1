#pragma once
// How each kind of authored field is copied, remapped and read from or written to JSON. One
// FieldTraits specialisation per C++ type; the registry's fields call them.
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/errors.h"
#include "platform/core/types.h"
#include "platform/data/remap_table.h"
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
    Reference,
    List,
    Record,
    Event,
    Other,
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
    // Resolves {"ref": ...} (and its component form) into target, now or once the tree it
    // points into is complete. accepts tells whether an object is of the wanted type.
    virtual void ReadReference(const nlohmann::json& value, ObjectId& target,
                               bool (*accepts)(Object*), const char* wanted) = 0;
};

class ArgReadContext final : public ReadContext {
public:
    [[noreturn]] void Fail(const std::string& message) override {
        throw InvalidCastError("argument: " + message);
    }
    void ReadReference(const nlohmann::json&, ObjectId&, bool (*)(Object*), const char*) override {
        Fail("references cannot be given as plain values");
    }
};

// Names of an enumeration's values, declared once per enum type next to it.
template <class E>
struct EnumNames {
    static inline std::vector<std::pair<std::string, int>> values;
};

template <class E>
void DeclareEnum(std::vector<std::pair<std::string, int>> values) {
    EnumNames<E>::values = std::move(values);
}

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class T, class Enable = void>
struct FieldTraits {
    static constexpr FieldKind kKind = FieldKind::Other;
    static void Remap(T&, const RemapTable&) {}
    static void Read(const nlohmann::json&, T&, ReadContext& context) {
        context.Fail("this field cannot be read from data");
    }
    static nlohmann::json Write(const T&) { return nullptr; }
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
        if (value.is_number_integer()) {
            out = value.get<T>();
        } else if (value.is_number_float() && value.get<double>() == static_cast<double>(
                                                                        value.get<long long>())) {
            out = static_cast<T>(value.get<long long>());
        } else {
            context.Fail("expected a whole number");
        }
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
        out = value.get<T>();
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
    static constexpr FieldKind kKind = FieldKind::Enum;
    static void Remap(E&, const RemapTable&) {}
    // By name, or by value (any value, as the enumerations of level data may hold unnamed ones).
    static void Read(const nlohmann::json& value, E& out, ReadContext& context) {
        if (value.is_number_integer()) {
            out = static_cast<E>(value.get<int>());
            return;
        }
        if (value.is_string()) {
            for (const auto& [name, number] : EnumNames<E>::values) {
                if (name == value.get<std::string>()) {
                    out = static_cast<E>(number);
                    return;
                }
            }
            context.Fail("unknown name \"" + value.get<std::string>() + "\"");
        }
        context.Fail("expected a name or a whole number");
    }
    static nlohmann::json Write(E value) {
        for (const auto& [name, number] : EnumNames<E>::values) {
            if (number == static_cast<int>(value)) {
                return name;
            }
        }
        return static_cast<int>(value);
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
            context.Fail("expected a list of " + std::to_string(N) + " numbers");
        }
        for (int i = 0; i < N; ++i) {
            if (!value[static_cast<std::size_t>(i)].is_number()) {
                context.Fail("expected a list of " + std::to_string(N) + " numbers");
            }
            out[i] = value[static_cast<std::size_t>(i)].get<float>();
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
        context.ReadReference(value, out.idSlot(), &Accepts, "reference");
    }
    static nlohmann::json Write(const Ref<T>&) { return nullptr; }

private:
    static bool Accepts(Object* object) { return dynamic_cast<T*>(object) != nullptr; }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static constexpr FieldKind kKind = FieldKind::List;
    static void Remap(std::vector<T>& values, const RemapTable& table) {
        for (T& value : values) {
            FieldTraits<T>::Remap(value, table);
        }
    }
    static void Read(const nlohmann::json& value, std::vector<T>& out, ReadContext& context) {
        if (!value.is_array()) {
            context.Fail("expected a list");
        }
        out.assign(value.size(), T{});
        for (std::size_t i = 0; i < value.size(); ++i) {
            context.Enter(std::to_string(i));
            FieldTraits<T>::Read(value[i], out[i], context);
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

}  // namespace sky
