#pragma once
// Transform: the pose of a scene object relative to its parent. World values are worked out
// from the parent chain when first read and kept until a local value changes here or up the
// chain, or the object moves in the hierarchy: a change anywhere up the chain is seen at once,
// and reading an unchanged pose costs no walk up the chain. The kept values are the ones the
// chain would give when read, bit for bit.
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/core/types.h"
#include "platform/scene/component.h"

namespace sky {

class Transform final : public Component {
public:
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& position) { Assign(localPosition_, position); }
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& rotation);
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& scale) { Assign(localScale_, scale); }

    Vector3 position() const;
    void SetPosition(const Vector3& position);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);
    // The world rotation that rotation() reads after SetRotation(rotation), bit for bit, worked
    // out without writing it (a caller that turns further writes its final pose only once).
    Quaternion RotationAfterSet(const Quaternion& rotation) const;
    // World scale as the product of the scales up the chain (rotation and skew ignored).
    Vector3 lossyScale() const;

    // Euler angles in degrees, each 0..360; applied Z, then X, then Y.
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    Vector3 right() const;
    Vector3 up() const;
    Vector3 forward() const;
    // Turns the object so that forward points at the target (world up by default).
    void LookAt(const Vector3& target, const Vector3& worldUp = kVectorUp);
    void Translate(const Vector3& offset, bool inWorldSpace = false);

    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const;
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;

    // Hierarchy, over the objects' tree.
    Transform* parent() const;
    // Moves the object under a new parent (null: to the root of its world), keeping its world
    // pose when worldPositionStays is set, else its local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const;
    Transform& GetChild(std::size_t index) const;
    Transform* Find(const std::string& path) const;
    Transform& root();

    // Changes each time the kept world values are forgotten: a local value here or up the chain
    // changed, or the object moved in the hierarchy. Values stay forgotten until a world value
    // is read, and only fresh values are forgotten again, so a reader that takes this and then
    // reads a world value sees it change at the next change of that value.
    std::uint32_t worldVersion() const { return worldVersion_; }

private:
    friend class GameObject;
    friend class World;

    // Forgets the kept world values of this object and of everything below it. An object
    // whose values are stale has stale values below it too, so the walk stops there.
    void MarkWorldStale() {
        if (!worldStale_) {
            MarkTreeStale();
        }
    }
    void MarkTreeStale();
    // Works the world values out from the parent's when they are stale.
    void RefreshWorld() const {
        if (worldStale_) {
            ComputeWorld();
        }
    }
    void ComputeWorld() const;
    // The local rotation SetRotation(rotation) stores.
    Quaternion LocalRotationFor(const Quaternion& rotation) const;
    // Sets a local value; the kept world values go stale only when its bits change, so that a
    // pose written again every frame (layouts, followers at rest) costs no refresh.
    template <class T>
    void Assign(T& local, const T& value) {
        if (std::memcmp(&local, &value, sizeof(T)) != 0) {
            local = value;
            MarkWorldStale();
        }
    }

    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale_{1.0f};

    mutable Matrix4 worldMatrix_{1.0f};
    // The parent's matrix applied to the local position, as position() reads it (which is not
    // always bit for bit the translation of worldMatrix_: the products round differently).
    mutable Vector3 worldPosition_{0.0f};
    mutable Quaternion worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vector3 worldScale_{1.0f};
    mutable bool worldStale_ = true;
    std::uint32_t worldVersion_ = 0;
};

}  // namespace sky
