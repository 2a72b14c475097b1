/*
 * Turns local pose values into world ones and back, and moves objects within the hierarchy. Writes
 * go to the local values; Assign, or SetParent by hand, marks the kept world values stale, and the
 * next world read makes ComputeWorld refresh the parent chain from the top down. World setters
 * convert their argument into the parent's space and then store a local value. SetParent changes
 * who owns the object, restores its pose when asked, and only then lets the world run sleep or
 * wake hooks.
 */
#include "platform/scene/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/errors.h"
#include "platform/core/vector_math.h"
#include "platform/scene/game_object.h"
#include "platform/scene/hierarchy_moves.h"
#include "platform/scene/world.h"

namespace sky {

void Transform::SetLocalRotation(const Quaternion& rotation) {
    // Normalized before Assign compares bits, so writing the same unnormalized rotation twice
    // marks nothing stale the second time.
    Assign(localRotation_, glm::normalize(rotation));
}

void Transform::MarkTreeStale() {
    // The version rises once per change from fresh to stale, not once per write: three writes with
    // no world read between them raise it by one. Children are reached through MarkWorldStale, so
    // a subtree that is already stale is not walked again.
    worldStale_ = true;
    ++worldVersion_;
    for (const auto& child : gameObject().children_) {
        child->transform().MarkWorldStale();
    }
}

// The same expressions, in the same order, as working each value out up the chain.
void Transform::ComputeWorld() const {
    // Scale applies first, then rotation, then translation. With scale 2, no rotation and position
    // (1, 0, 0), the local point (1, 0, 0) lands on (3, 0, 0).
    const Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) *
                          glm::mat4_cast(localRotation_) * glm::scale(Matrix4(1.0f), localScale_);
    if (const Transform* up = parent()) {
        // The parent is refreshed before its values are used, and it refreshes its own parent in
        // turn. This keeps the rule MarkWorldStale relies on: a fresh object never has a stale
        // ancestor.
        up->RefreshWorld();
        worldMatrix_ = up->worldMatrix_ * local;
        worldPosition_ = Vector3(up->worldMatrix_ * Vector4(localPosition_, 1.0f));
        worldRotation_ = up->worldRotation_ * localRotation_;
        worldScale_ = up->worldScale_ * localScale_;
    } else {
        worldMatrix_ = local;
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldStale_ = false;
}

Transform* Transform::parent() const {
    GameObject* parentObject = gameObject().parent_;
    return parentObject != nullptr ? &parentObject->transform() : nullptr;
}

Vector3 Transform::position() const {
    RefreshWorld();
    return worldPosition_;
}

void Transform::SetPosition(const Vector3& position) {
    const Transform* up = parent();
    // Only the parent's matrix is needed, so the object's own stale values are not recomputed by a
    // write.
    Assign(localPosition_, up != nullptr ? up->InverseTransformPoint(position) : position);
}

Quaternion Transform::rotation() const {
    RefreshWorld();
    return worldRotation_;
}

Quaternion Transform::LocalRotationFor(const Quaternion& rotation) const {
    const Transform* up = parent();
    // Solves world = parent * local for the local rotation. With the parent turned 90 degrees
    // about Y and 120 degrees about Y wanted, 30 degrees is stored. SetRotation and
    // RotationAfterSet share this step, which is what makes their results agree exactly.
    return glm::normalize(up != nullptr ? glm::inverse(up->rotation()) * rotation : rotation);
}

void Transform::SetRotation(const Quaternion& rotation) {
    Assign(localRotation_, LocalRotationFor(rotation));
}

Quaternion Transform::RotationAfterSet(const Quaternion& rotation) const {
    // As ComputeWorld composes the world rotation from the local one.
    const Transform* up = parent();
    const Quaternion local = LocalRotationFor(rotation);
    return up != nullptr ? up->rotation() * local : local;
}

Vector3 Transform::lossyScale() const {
    RefreshWorld();
    return worldScale_;
}

Vector3 Transform::eulerAngles() const {
    return mathf::EulerAngles(rotation());
}

void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(mathf::Euler(degrees));
}

Vector3 Transform::localEulerAngles() const {
    return mathf::EulerAngles(localRotation_);
}

void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    Assign(localRotation_, mathf::Euler(degrees));
}

Vector3 Transform::right() const {
    return rotation() * kVectorRight;
}

Vector3 Transform::up() const {
    return rotation() * kVectorUp;
}

Vector3 Transform::forward() const {
    return rotation() * kVectorForward;
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    SetRotation(mathf::LookRotation(target - position(), worldUp));
}

void Transform::Translate(const Vector3& offset, bool inWorldSpace) {
    // A local offset is turned but not scaled, so an offset of length 3 moves the object 3 world
    // units even when its scale is 2.
    SetPosition(position() + (inWorldSpace ? offset : TransformDirection(offset)));
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    return Vector3(localToWorldMatrix() * Vector4(point, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return Vector3(worldToLocalMatrix() * Vector4(point, 1.0f));
}

Vector3 Transform::TransformDirection(const Vector3& direction) const {
    // Uses the rotation alone, so neither position nor scale affects the result, unlike
    // TransformPoint.
    return rotation() * direction;
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return glm::inverse(rotation()) * direction;
}

Matrix4 Transform::localToWorldMatrix() const {
    RefreshWorld();
    return worldMatrix_;
}

Matrix4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& self = gameObject();
    GameObject* target = newParent != nullptr ? &newParent->gameObject() : nullptr;
    if (target == self.parent_) {
        return;
    }
    // The walk starts at the target itself, so an object is also refused as its own parent.
    // Without this check the tree would hold a cycle and every walk up the chain would run
    // forever.
    for (const GameObject* up = target; up != nullptr; up = up->parent_) {
        if (up == &self) {
            throw InvalidCastError("an object cannot become a child of its own descendant");
        }
    }
    if (target != nullptr && target->world_ != self.world_) {
        throw InvalidCastError("an object cannot be parented across worlds or into a template");
    }
    // The pose and the active state must be read before detaching, which clears the parent and
    // makes the world values stale.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    const bool wasActive = self.activeInHierarchy();

    World* world = self.world_;
    std::unique_ptr<GameObject> owned;
    ++HierarchyMoves::count;
    if (world != nullptr) {
        owned = world->DetachFromParent(self);
    } else {
        // Templates are rearranged only while they are being built; no lifecycle runs.
        auto& siblings = self.parent_->children_;
        for (auto it = siblings.begin(); it != siblings.end(); ++it) {
            if (it->get() == &self) {
                owned = std::move(*it);
                siblings.erase(it);
                break;
            }
        }
        self.parent_ = nullptr;
    }
    if (target != nullptr) {
        self.parent_ = target;
        // The object becomes the last child of its new parent; ownership passes from the old list
        // through owned to this one.
        target->children_.push_back(std::move(owned));
    } else if (world != nullptr) {
        world->AttachRoot(std::move(owned));
    } else {
        throw InvalidCastError("a template object cannot be moved to the root");
    }
    // Detaching through a world has already marked the tree, but the template branch has not.
    MarkWorldStale();

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // Divides out the new parent's scale on each axis: world scale 6 under parent scale 2
        // stores 3. An axis where the parent's scale is 0 stores 0 instead of dividing by zero.
        const Vector3 parentScale = newParent != nullptr ? newParent->lossyScale() : kVectorOne;
        localScale_ = Vector3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : 0.0f,
                              parentScale.y != 0.0f ? worldScale.y / parentScale.y : 0.0f,
                              parentScale.z != 0.0f ? worldScale.z / parentScale.z : 0.0f);
        // The scale was written without Assign, so the marking is done by hand.
        MarkWorldStale();
    }
    // Hooks run last, when links and pose are final, and only if the move changed whether the
    // object is active in the hierarchy.
    if (world != nullptr) {
        const bool nowActive = self.activeInHierarchy();
        if (wasActive && !nowActive) {
            world->SleepTree(self);
        } else if (!wasActive && nowActive) {
            world->WakeTree(self);
        }
    }
}

std::size_t Transform::childCount() const {
    return gameObject().childCount();
}

Transform& Transform::GetChild(std::size_t index) const {
    if (index >= childCount()) {
        throw IndexOutOfRangeError("child " + std::to_string(index) + " of " + name());
    }
    return gameObject().child(index).transform();
}

Transform* Transform::Find(const std::string& path) const {
    GameObject* found = gameObject().Find(path);
    return found != nullptr ? &found->transform() : nullptr;
}

Transform& Transform::root() {
    Transform* current = this;
    while (Transform* up = current->parent()) {
        current = up;
    }
    return *current;
}

}  // namespace sky
