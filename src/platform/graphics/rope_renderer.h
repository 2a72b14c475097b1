#pragma once
// RopeRenderer: a thin rope (a square-section strand) stretched between two transforms, such as
// the rescue rope from the helicopter's body down to the rope end. It owns a run-time mesh and
// draws it through a MeshRenderer on its own object (the one there, or one it adds), in the
// rope's colour.
//
// - The strand is rebuilt in LateUpdate, after the frame's movement, tweens and animation, so
//   it never trails its ends by a frame. The eight corners are overwritten in place: a frame
//   allocates nothing.
// - width is in world units whatever the scale of the rope's own object.
// - While an end is missing (unset or destroyed) the rope is hidden, without an error; it
//   shows again once both are there. A disabled rope is hidden too.
#include <array>
#include <memory>

#include "platform/core/types.h"
#include "platform/graphics/mesh.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sky {

class MeshRenderer;
class Transform;

class RopeRenderer final : public Behaviour {
public:
    static constexpr int kCorners = 8;

    // Authored.
    Ref<Transform> startPoint;
    Ref<Transform> endPoint;
    float width = 0.05f;
    Color color{0.25f, 0.2f, 0.15f, 1.0f};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    MeshRenderer* meshRenderer() const;
    // Rebuilds the strand from the ends as they stand now (LateUpdate calls it every frame).
    void Refresh();

private:
    void Show(bool shown);

    std::shared_ptr<Mesh> mesh_;
    Ref<MeshRenderer> renderer_;
    std::array<Vector3, kCorners> corners_{};
};

}  // namespace sky
