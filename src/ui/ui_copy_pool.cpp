/*
 * Reuses a hidden copy when there is one, else instantiates and keeps a new one. The search asks
 * neither for template nor parent, so a pool must serve a single pair of them.
 */
#include "ui/ui_copy_pool.h"

#include "platform/core/errors.h"
#include "platform/scene/world.h"

namespace sky {

GameObject& UiCopyPool::Take(const TemplateRef& original, GameObject& parent,
                             const Vector3& position) {
    const GameObject& source = *original;
    if (GameObject* copy = copies_.FindFree()) {
        Transform& transform = copy->transform();
        // Placed while still hidden, so the copy does not appear where its last use left it.
        transform.SetPosition(position);
        transform.SetRotation(kQuaternionIdentity);
        transform.SetLocalScale(source.transform().localScale());
        copy->SetActive(true);
        return *copy;
    }
    World* world = parent.world();
    if (world == nullptr) {
        throw MissingReferenceError("the parent of the copies of " + original.path() +
                                    " is not in a world");
    }
    GameObject* copy =
        world->Instantiate(source, position, kQuaternionIdentity, &parent.transform());
    copies_.Keep(*copy);
    copy->SetActive(true);
    return *copy;
}

}  // namespace sky
