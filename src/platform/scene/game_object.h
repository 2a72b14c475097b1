#pragma once
// GameObject: a named node of the scene tree with a tag, a layer, an own active flag, a
// transform and components. It owns its children and its components. Objects of a world are
// live; objects without a world are templates (loaded level data) that are only ever copied.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/hooks.h"
#include "platform/scene/object.h"
#include "platform/scene/tag_changes.h"
#include "platform/scene/transform.h"

namespace sky {

template <class T>
struct TypeSlot;

class CopyPool;

class GameObject final : public Object {
public:
    // A template object outside every world.
    static std::unique_ptr<GameObject> CreateTemplate(std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) {
        if (tag != tag_) {
            tag_ = std::move(tag);
            ++TagChanges::count;
        }
    }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    World* world() const { return world_; }
    bool isTemplate() const { return world_ == nullptr; }

    // Hierarchy. A child is created in the same world (or template) as its parent.
    GameObject* CreateChild(std::string name);
    // Takes a template tree as the last child of this template (template building only).
    GameObject* AdoptChild(std::unique_ptr<GameObject> child);
    GameObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject& child(std::size_t index) const { return *children_[index]; }
    // The descendant at a slash-separated path of names ("Canvas/StartUI/PlayButton").
    GameObject* Find(const std::string& path) const;
    // The path from the root of the tree down to this object, names joined by '/'.
    std::string Path() const;

    // Components. Adding one to a live, active object wakes it at once.
    template <class T>
    T* AddComponent();
    Component* AddComponent(std::unique_ptr<Component> component);
    std::size_t componentCount() const { return components_.size(); }
    Component& component(std::size_t index) const { return *components_[index]; }
    // A count of the components added to and removed from this object, so that components
    // found once stay valid for as long as it is unchanged.
    std::uint32_t componentChanges() const { return componentChanges_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Survives scene changes (root objects only; a child is moved to the root first).
    void DontDestroyOnLoad();
    bool survivesSceneChange() const { return persistent_; }
    bool isDestroyPending() const { return destroyPending_; }

private:
    friend class World;
    friend class Transform;
    friend class CopyPool;
    explicit GameObject(std::string name, World* world);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool persistent_ = false;
    bool destroyPending_ = false;
    World* world_ = nullptr;
    GameObject* parent_ = nullptr;
    Transform* transform_ = nullptr;  // components_[0]
    CopyPool* pool_ = nullptr;        // the pool that keeps this object as a copy, if any
    std::uint32_t poolSlot_ = 0;      // its place there
    std::uint32_t componentChanges_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

template <class T>
struct TypeSlot {
    static inline const TypeInfo* info = nullptr;
};

template <class T>
T* GameObject::AddComponent() {
    auto component = std::make_unique<T>();
    component->type_ = TypeSlot<T>::info;
    component->hookMask_ = HookMaskOf<T>();
    return static_cast<T*>(AddComponent(std::move(component)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : components_) {
        if (auto* typed = dynamic_cast<T*>(component.get())) {
            return typed;
        }
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& component : components_) {
        if (auto* typed = dynamic_cast<T*>(component.get())) {
            out.push_back(typed);
        }
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (const auto& child : children_) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) {
        return;
    }
    GetComponents<T>(out);
    for (const auto& child : children_) {
        child->GetComponentsInChildren<T>(out, includeInactive);
    }
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* object = this; object != nullptr; object = object->parent_) {
        if (T* found = object->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace sky
