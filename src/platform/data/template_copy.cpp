/*
 * Copies a template tree in two passes. CopyNode builds the new tree and notes each original with
 * its copy in the table; RemapNode then walks the finished copy and lets each field look its
 * references up there. One pass would not do, because a field may refer to an object that is
 * copied only later.
 */
#include "platform/data/template_copy.h"

#include "platform/data/remap_table.h"
#include "platform/data/type_registry.h"

namespace sky {
namespace {

std::unique_ptr<GameObject> CopyNode(const GameObject& original, RemapTable& table) {
    auto copy = GameObject::CreateTemplate(original.name());
    copy->SetTag(original.tag());
    copy->SetLayer(original.layer());
    copy->SetActive(original.activeSelf());
    Transform& to = copy->transform();
    const Transform& from = original.transform();
    to.SetLocalPosition(from.localPosition());
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
    table.Add(original, *copy);
    table.Add(from, to);
    // Starts at 1 because slot 0 is the transform, which the new object already has and which was
    // copied above.
    for (std::size_t i = 1; i < original.componentCount(); ++i) {
        const Component& component = original.component(i);
        const TypeInfo* type = component.type();
        if (type == nullptr) {
            throw InvalidCastError("a component of " + original.Path() +
                                   " has no registered type and cannot be copied");
        }
        Component* created = type->AddTo(*copy);
        // References copied here still point into the original tree until RemapNode has run.
        type->CopyFields(component, *created);
        // The enabled flag is not among the declared fields, so it is carried over by hand.
        if (!component.enabledSelf()) {
            if (auto* behaviour = dynamic_cast<Behaviour*>(created)) {
                behaviour->SetEnabled(false);
            }
        }
        table.Add(component, *created);
    }
    for (std::size_t i = 0; i < original.childCount(); ++i) {
        copy->AdoptChild(CopyNode(original.child(i), table));
    }
    return copy;
}

void RemapNode(GameObject& copy, const RemapTable& table) {
    for (std::size_t i = 1; i < copy.componentCount(); ++i) {
        Component& component = copy.component(i);
        // The type needs no null test, as CopyNode throws on a component without one.
        component.type()->RemapFields(component, table);
    }
    for (std::size_t i = 0; i < copy.childCount(); ++i) {
        RemapNode(copy.child(i), table);
    }
}

}  // namespace

std::unique_ptr<GameObject> CopyTemplateTree(const GameObject& original) {
    RemapTable table;
    std::unique_ptr<GameObject> copy = CopyNode(original, table);
    // Stands between the passes: all pairs are in, and from here on the table is only read.
    table.Seal();
    RemapNode(*copy, table);
    return copy;
}

}  // namespace sky
