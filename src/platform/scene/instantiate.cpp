// World::Instantiate: deep copies of object trees.
#include "platform/core/assert.h"
#include "platform/core/errors.h"
#include "platform/scene/tree_copier.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

TreeCopier& InstalledCopier() {
    static TreeCopier copier = nullptr;
    return copier;
}

}  // namespace

void InstallTreeCopier(TreeCopier copier) {
    InstalledCopier() = copier;
}

TreeCopier InstalledTreeCopier() {
    return InstalledCopier();
}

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
    // The data layer installs the default at start-up; without one nothing could ever be copied.
    SKY_ASSERT(copier_ != nullptr, "the world has no tree copier");
    // Built detached (nothing wakes while it is built), then joined to the world and woken.
    std::unique_ptr<GameObject> copy = copier_(original);

    GameObject* raw = copy.get();
    Adopt(*raw);
    if (parent != nullptr) {
        raw->parent_ = &parent->gameObject();
        raw->transform().MarkWorldStale();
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
