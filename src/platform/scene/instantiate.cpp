// World::Instantiate: deep copies of object trees.
#include "platform/core/errors.h"
#include "platform/data/remap_table.h"
#include "platform/data/type_registry.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

// Builds a detached copy of the tree (no world yet, so nothing wakes while it is built) and
// records every original -> copy pair, objects and components alike.
std::unique_ptr<GameObject> CopyTree(const GameObject& original, RemapTable& table) {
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
    for (std::size_t i = 1; i < original.componentCount(); ++i) {
        const Component& component = original.component(i);
        const TypeInfo* type = component.type();
        if (type == nullptr) {
            throw InvalidCastError("a component of " + original.Path() +
                                   " has no registered type and cannot be copied");
        }
        std::unique_ptr<Component> created = type->Create();
        type->CopyFields(component, *created);
        if (!component.enabledSelf()) {
            static_cast<Behaviour*>(created.get())->SetEnabled(false);
        }
        table.Add(component, *created);
        copy->AddComponent(std::move(created));
    }
    for (std::size_t i = 0; i < original.childCount(); ++i) {
        std::unique_ptr<GameObject> child = CopyTree(original.child(i), table);
        copy->AdoptChild(std::move(child));
    }
    return copy;
}

void RemapTree(GameObject& copy, const RemapTable& table) {
    for (std::size_t i = 1; i < copy.componentCount(); ++i) {
        Component& component = copy.component(i);
        component.type()->RemapFields(component, table);
    }
    for (std::size_t i = 0; i < copy.childCount(); ++i) {
        RemapTree(copy.child(i), table);
    }
}

}  // namespace

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
    return InstantiateTree(original, parent, nullptr, nullptr);
}

GameObject* World::Instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
    return InstantiateTree(original, parent, &position, &rotation);
}

GameObject* World::InstantiateTree(const GameObject& original, Transform* parent,
                                   const Vector3* position, const Quaternion* rotation) {
    if (parent != nullptr && parent->world() != this) {
        throw InvalidCastError("parent belongs to another world");
    }
    RemapTable table;
    std::unique_ptr<GameObject> copy = CopyTree(original, table);
    table.Seal();
    RemapTree(*copy, table);

    GameObject* raw = copy.get();
    Adopt(*raw);
    if (parent != nullptr) {
        raw->parent_ = &parent->gameObject();
        parent->gameObject().children_.push_back(std::move(copy));
    } else {
        AttachRoot(std::move(copy));
    }
    // Without a pose the copy keeps the original's local values under its new parent.
    if (position != nullptr) {
        raw->transform().SetPosition(*position);
        raw->transform().SetRotation(*rotation);
    }
    WakeTree(*raw);
    return raw;
}

void World::Adopt(GameObject& object) {
    object.world_ = this;
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        Adopt(object.child(i));
    }
}

}  // namespace sky
