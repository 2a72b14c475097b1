/*
 * Keeps a scene node's tree, components and active state in step with its world. Whether a node is
 * active is worked out on demand from its own flag and those of its ancestors; a change that
 * alters the result is passed to the world, which wakes or sleeps the subtree. Templates use the
 * same methods, but having no world they wake nothing. An object kept by a pool also reports its
 * flag changes and its destruction there.
 */
#include "platform/scene/game_object.h"

#include "platform/core/errors.h"
#include "platform/scene/copy_pool.h"
#include "platform/scene/world.h"

namespace sky {

GameObject::GameObject(std::string name, World* world) : name_(std::move(name)), world_(world) {
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    transform->type_ = TypeSlot<Transform>::info;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    if (pool_ != nullptr) {
        pool_->OnDestroyed(poolSlot_);
    }
    // Children first, then components in reverse order of creation.
    children_.clear();
    // Popped one by one because a vector promises no order for destroying its elements; the
    // transform, at index 0, goes last.
    while (!components_.empty()) {
        components_.pop_back();
    }
}

std::unique_ptr<GameObject> GameObject::CreateTemplate(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name), nullptr));
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        throw OutOfRangeError("layer");
    }
    layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* object = this; object != nullptr; object = object->parent_) {
        if (!object->activeSelf_) {
            return false;
        }
    }
    // A template is never active, even with every flag on.
    return world_ != nullptr;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    const bool parentActive = parent_ == nullptr || parent_->activeInHierarchy();
    activeSelf_ = active;
    // Told even under an inactive parent or without a world: a copy is free by its own flag alone.
    if (pool_ != nullptr) {
        pool_->OnActiveChanged(poolSlot_, active);
    }
    // Under an inactive parent the object was inactive and stays so.
    if (world_ == nullptr || !parentActive) {
        return;
    }
    if (active) {
        world_->WakeTree(*this);
    } else {
        world_->SleepTree(*this);
    }
}

GameObject* GameObject::CreateChild(std::string name) {
    auto child = std::unique_ptr<GameObject>(new GameObject(std::move(name), world_));
    GameObject* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    if (world_ != nullptr && raw->activeInHierarchy()) {
        world_->WakeTree(*raw);
    }
    return raw;
}

GameObject* GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
    if (world_ != nullptr || child->world_ != nullptr || child->parent_ != nullptr) {
        throw InvalidCastError("only a loose template can be adopted by a template");
    }
    GameObject* raw = child.get();
    raw->parent_ = this;
    raw->transform().MarkWorldStale();
    children_.push_back(std::move(child));
    return raw;
}

GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* current = this;
    std::size_t start = 0;
    // For "A/B" the names are [0, 1) and [2, 3), then start is 4 and the loop ends. Empty names
    // stay on the current object, so "" gives this object and "A//B" equals "A/B". Among children
    // of equal name the first is taken, with no return to try another.
    while (current != nullptr && start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view name(path.data() + start, end - start);
        const GameObject* next = nullptr;
        if (!name.empty()) {
            for (const auto& child : current->children_) {
                if (child->name_ == name) {
                    next = child.get();
                    break;
                }
            }
        } else {
            next = current;
        }
        current = next;
        start = end + 1;
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
    if (parent_ == nullptr) {
        return name_;
    }
    return parent_->Path() + "/" + name_;
}

// The type and hook mask must already be set; the template overload does that first.
Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    ++componentChanges_;
    if (world_ != nullptr && activeInHierarchy()) {
        world_->WakeComponent(*raw);
    }
    return raw;
}

void GameObject::DontDestroyOnLoad() {
    if (parent_ != nullptr) {
        transform().SetParent(nullptr, true);
    }
    persistent_ = true;
}

}  // namespace sky
