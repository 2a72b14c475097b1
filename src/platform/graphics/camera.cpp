#include "platform/graphics/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/mathf.h"
#include "platform/graphics/render_lists.h"
#include "platform/input/pointer.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

// The smallest depth a point is projected at; keeps points on the camera plane finite.
constexpr float kMinimumDepth = 1e-6f;

Camera* FindMainIn(const GameObject& object) {
    if (!object.activeSelf()) {
        return nullptr;
    }
    if (object.CompareTag("MainCamera")) {
        for (std::size_t i = 0; i < object.componentCount(); ++i) {
            auto* camera = dynamic_cast<Camera*>(&object.component(i));
            if (camera != nullptr && camera->isActiveAndEnabled()) {
                return camera;
            }
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        if (Camera* found = FindMainIn(object.child(i))) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return WorldToScreenPoint(world, static_cast<float>(Screen::width()),
                              static_cast<float>(Screen::height()));
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, float width, float height) const {
    const Transform& pose = transform();
    // Camera space in the engine's convention: x right, y up, z forward.
    const Vector3 local = glm::inverse(pose.rotation()) * (world - pose.position());
    float depth = local.z;
    if (std::fabs(depth) < kMinimumDepth) {
        depth = depth < 0.0f ? -kMinimumDepth : kMinimumDepth;
    }
    const float tanHalf = std::tan(0.5f * fieldOfView_ * mathf::kDeg2Rad);
    const float aspect = height > 0.0f ? width / height : 1.0f;
    const float ndcX = local.x / (depth * tanHalf * aspect);
    const float ndcY = local.y / (depth * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * width, (ndcY + 1.0f) * 0.5f * height, local.z};
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& pose = transform();
    const Matrix4 cameraToWorld =
        glm::translate(Matrix4(1.0f), pose.position()) * glm::mat4_cast(pose.rotation());
    // The engine looks along +z, OpenGL's eye along -z: mirror z.
    return glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Matrix4 Camera::projectionMatrix(float aspect) const {
    // Explicitly -1..1 depth: the build may force GLM's default clip control to 0..1.
    return glm::perspectiveRH_NO(fieldOfView_ * mathf::kDeg2Rad, aspect, nearClipPlane_,
                                 farClipPlane_);
}

Camera* Camera::main() {
    const World* world = World::Current();
    return world != nullptr ? main(*world) : nullptr;
}

void Camera::OnEnable() {
    world()->System<RenderLists>().Add(*this);
}

void Camera::OnDisable() {
    world()->System<RenderLists>().Remove(*this);
}

Camera* Camera::main(const World& world) {
    // Cheap in the usual case of one tagged camera: the live cameras are few. Only when several
    // qualify does the tree decide which comes first.
    const RenderLists* lists = world.FindSystem<RenderLists>();
    if (lists == nullptr) {
        return nullptr;
    }
    Camera* only = nullptr;
    int candidates = 0;
    for (Camera* camera : lists->cameras()) {
        if (camera->CompareTag("MainCamera")) {
            only = camera;
            ++candidates;
        }
    }
    if (candidates <= 1) {
        return only;
    }
    for (std::size_t i = 0; i < world.rootCount(); ++i) {
        if (Camera* found = FindMainIn(world.root(i))) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace sky
