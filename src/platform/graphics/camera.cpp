#include "platform/graphics/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/mathf.h"
#include "platform/graphics/render_lists.h"
#include "platform/input/pointer.h"
#include "platform/scene/hierarchy_moves.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

// The smallest depth a point is projected at; keeps points on the camera plane finite.
constexpr float kMinimumDepth = 1e-6f;

int Depth(const GameObject& object) {
    int depth = 0;
    for (const GameObject* up = object.parent(); up != nullptr; up = up->parent()) {
        ++depth;
    }
    return depth;
}

// Whether sibling a comes before sibling b among their parent's children (or the world's
// roots): one scan that stops at the first of the two.
bool SiblingBefore(const World& world, const GameObject& a, const GameObject& b) {
    if (const GameObject* parent = a.parent()) {
        for (std::size_t i = 0; i < parent->childCount(); ++i) {
            const GameObject* child = &parent->child(i);
            if (child == &a || child == &b) {
                return child == &a;
            }
        }
        return false;
    }
    for (std::size_t i = 0; i < world.rootCount(); ++i) {
        const GameObject* root = &world.root(i);
        if (root == &a || root == &b) {
            return root == &a;
        }
    }
    return false;
}

// Whether a comes before b in tree order (depth first, a parent before its children), found
// from the two chains up to the root rather than a walk of the whole tree.
bool ComesBefore(const World& world, const GameObject& a, const GameObject& b) {
    const GameObject* left = &a;
    const GameObject* right = &b;
    int leftDepth = Depth(a);
    int rightDepth = Depth(b);
    for (; leftDepth > rightDepth; --leftDepth) {
        left = left->parent();
    }
    for (; rightDepth > leftDepth; --rightDepth) {
        right = right->parent();
    }
    if (left == right) {
        // One is an ancestor of the other (or they are the same object).
        return Depth(a) < Depth(b);
    }
    while (left->parent() != right->parent()) {
        left = left->parent();
        right = right->parent();
    }
    return SiblingBefore(world, *left, *right);
}

// The place of a camera among its object's components.
std::size_t ComponentIndex(const Camera& camera) {
    const GameObject& object = camera.gameObject();
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        if (&object.component(i) == &camera) {
            return i;
        }
    }
    return object.componentCount();
}

// The last order worked out, kept while no object has moved in the hierarchy: the main camera
// is asked for many times a frame (every world-space graphic), always about the same cameras.
struct OrderMemo {
    ObjectId first;
    ObjectId second;
    std::uint64_t moves = 0;
    bool firstBefore = false;
};

bool IsBefore(const World& world, const Camera& a, const Camera& b) {
    if (&a.gameObject() == &b.gameObject()) {
        return ComponentIndex(a) < ComponentIndex(b);
    }
    static OrderMemo memo;
    const ObjectId first = a.gameObject().id();
    const ObjectId second = b.gameObject().id();
    if (memo.first != first || memo.second != second || memo.moves != HierarchyMoves::count) {
        memo = {first, second, HierarchyMoves::count,
                ComesBefore(world, a.gameObject(), b.gameObject())};
    }
    return memo.firstBefore;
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

namespace {

Camera* FindMain(const World& world, const RenderLists& lists) {
    Camera* only = nullptr;
    int candidates = 0;
    for (Camera* camera : lists.cameras()) {
        if (camera->CompareTag("MainCamera")) {
            only = camera;
            ++candidates;
        }
    }
    if (candidates <= 1) {
        return only;
    }
    Camera* first = nullptr;
    for (Camera* camera : lists.cameras()) {
        if (camera->CompareTag("MainCamera") && camera->isActiveAndEnabled() &&
            (first == nullptr || IsBefore(world, *camera, *first))) {
            first = camera;
        }
    }
    return first;
}

}  // namespace

Camera* Camera::main(const World& world) {
    // The live cameras are few: of those that qualify, the first in tree order wins, found by
    // comparing their places rather than by walking the tree.
    const RenderLists* lists = world.FindSystem<RenderLists>();
    if (lists == nullptr) {
        return nullptr;
    }
    if (!lists->KnowsMainCamera()) {
        lists->RememberMainCamera(FindMain(world, *lists));
    }
    return lists->knownMainCamera();
}

}  // namespace sky
