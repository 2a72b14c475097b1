/*
 * Converts the field kinds too involved for a header one-liner: whole numbers, rotations and
 * references. Rotations pass through the Vector3 traits as three angles, so a malformed list fails
 * there, before the quaternion is assigned. References become a path plus, for components, a type
 * name.
 */
#include "platform/data/field_traits.h"

#include "platform/core/vector_math.h"
#include "platform/data/type_registry.h"

namespace sky {

bool ReadWholeNumber(const nlohmann::json& value, long double low, long double high,
                     long double& out) {
    long double number = 0;
    // Tested first because is_number_integer also holds for unsigned values, and reading one above
    // the signed 64-bit maximum as int64_t would change it.
    if (value.is_number_unsigned()) {
        number = static_cast<long double>(value.get<std::uint64_t>());
    } else if (value.is_number_integer()) {
        number = static_cast<long double>(value.get<std::int64_t>());
    } else if (value.is_number_float()) {
        const double real = value.get<double>();
        if (!std::isfinite(real) || std::floor(real) != real) {
            return false;
        }
        number = static_cast<long double>(real);
    } else {
        return false;
    }
    if (number < low || number > high) {
        return false;
    }
    out = number;
    return true;
}

void FieldTraits<Quaternion>::Read(const nlohmann::json& value, Quaternion& out,
                                   ReadContext& context) {
    Vector3 degrees{0.0f};
    FieldTraits<Vector3>::Read(value, degrees, context);
    out = mathf::Euler(degrees);
}

nlohmann::json FieldTraits<Quaternion>::Write(const Quaternion& value) {
    return FieldTraits<Vector3>::Write(mathf::EulerAngles(value));
}

namespace {

// "Level/Canvas/Play" gives "Canvas/Play"; a path without a slash is the root itself and gives an
// empty string.
std::string PathBelowRoot(const GameObject& object) {
    const std::string path = object.Path();
    const std::size_t slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

}  // namespace

nlohmann::json WriteReference(const Object* object) {
    if (object == nullptr) {
        return nullptr;
    }
    if (const auto* gameObject = dynamic_cast<const GameObject*>(object)) {
        return {{"ref", PathBelowRoot(*gameObject)}};
    }
    const auto* component = dynamic_cast<const Component*>(object);
    if (component == nullptr) {
        return nullptr;
    }
    std::string typeName = "Transform";
    if (component->type() != nullptr) {
        // A component without type information can be named only if it is a Transform; any other
        // is written as null.
        typeName = component->type()->name;
    } else if (dynamic_cast<const Transform*>(component) == nullptr) {
        return nullptr;
    }
    return {{"ref", PathBelowRoot(component->gameObject())}, {"component", typeName}};
}

}  // namespace sky
