/*
 * Finds marked references that are still empty in a finished tree. Collect visits an object's
 * components, then its children depth first, appending one DataError per empty field to a shared
 * list. FindEmptyRequiredReferences returns that list, and RefuseEmptyRequiredReferences throws
 * its first entry.
 */
#include "platform/data/required_references.h"

#include "platform/data/type_registry.h"

namespace sky {
namespace {

// "Type", or "Type#n" for the n-th further component of that type on the object (the form a
// reference's "component" and an override's key use).
std::string ComponentName(const GameObject& object, std::size_t index) {
    const TypeInfo& type = *object.component(index).type();
    std::size_t before = 0;
    for (std::size_t i = 1; i < index; ++i) {
        const TypeInfo* other = object.component(i).type();
        // Earlier components of derived types count too, so a Base placed after a Derived is named
        // "Base#1", matching how FindComponentByTypeName looks names up.
        before += other != nullptr && other->IsA(type) ? 1 : 0;
    }
    return before == 0 ? type.name : type.name + "#" + std::to_string(before);
}

void Collect(const GameObject& object, const std::string& path, const std::string& file,
             std::vector<DataError>& found) {
    for (std::size_t i = 1; i < object.componentCount(); ++i) {
        const Component& component = object.component(i);
        // Each type lists only its own fields, so the base chain is walked to reach inherited
        // ones; castConst gives the pointer that level's fields expect. A component without a type
        // is passed over.
        for (const TypeInfo* type = component.type(); type != nullptr; type = type->base()) {
            for (const auto& field : type->fields) {
                // A field counts as empty when it would be written as JSON null.
                if (!field->nonNull() || !field->Write(type->castConst(&component)).is_null()) {
                    continue;
                }
                const std::string owner = ComponentName(object, i);
                found.emplace_back(file, path + owner + "." + field->name(),
                                   "the reference is empty, and the " + component.type()->name +
                                       " cannot work without it; give it {\"ref\": ...} here "
                                       "or in an override of the template that holds it");
            }
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        const GameObject& child = object.child(i);
        // The path gains each child's name but not the root's, giving "Screens/Win/" two levels
        // down.
        Collect(child, path + child.name() + "/", file, found);
    }
}

}  // namespace

std::vector<DataError> FindEmptyRequiredReferences(const GameObject& root,
                                                   const std::string& file) {
    std::vector<DataError> found;
    Collect(root, "", file, found);
    return found;
}

void RefuseEmptyRequiredReferences(const GameObject& root, const std::string& file) {
    std::vector<DataError> found = FindEmptyRequiredReferences(root, file);
    if (!found.empty()) {
        throw found.front();
    }
}

}  // namespace sky
