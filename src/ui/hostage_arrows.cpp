/*
 * Points screen-edge arrows at waiting hostages that are out of view. Start collects the tagged
 * objects once, and arrow i then serves hostage i for as long as the component runs. Each
 * LateUpdate projects a point above the hostage to the screen, and Place turns it into an edge
 * position and an angle, or into no arrow when the point is visible.
 */
#include "ui/hostage_arrows.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "flow/game_reference_holder.h"
#include "game/level_managers.h"
#include "platform/core/mathf.h"
#include "platform/core/vector_math.h"
#include "platform/graphics/camera.h"
#include "platform/input/pointer.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace sky {
namespace {

void Hide(const Ref<Image>& arrow) {
    if (Image* image = arrow.Get(); image != nullptr && image->gameObject().activeSelf()) {
        image->gameObject().SetActive(false);
    }
}

}  // namespace

// Objects tagged later are not picked up. The arrows start hidden until LateUpdate finds a use for
// them.
void HostageArrows::Start() {
    std::vector<GameObject*> found;
    world()->FindGameObjectsWithTag("Hostage", found);
    hostages_.assign(found.begin(), found.end());
    for (const Ref<Image>& arrow : arrows) {
        Hide(arrow);
    }
}

// Waiting means active in the hierarchy with at least one enabled collider; a hostage without
// colliders does not count.
bool HostageArrows::IsWaiting(GameObject& hostage) {
    if (!hostage.activeInHierarchy()) {
        return false;
    }
    colliders_.clear();
    hostage.GetComponents(colliders_);
    return std::any_of(colliders_.begin(), colliders_.end(),
                       [](const Collider* collider) { return collider->enabled(); });
}

// Works in pixels. With a 1920 x 1080 screen, margin 60 and a point at (2880, 540) in front,
// towards is (1920, 0) and half is (900, 480), so the scale is 900 / 1920 and the arrow lands at
// (1860, 540), turned -90 degrees.
HostageArrows::Placement HostageArrows::Place(Vector3 screenPoint, Vector2 screenSize,
                                              float margin) {
    const bool inFront = screenPoint.z > 0.0f;
    if (inFront && screenPoint.x >= 0.0f && screenPoint.x <= screenSize.x &&
        screenPoint.y >= 0.0f && screenPoint.y <= screenSize.y) {
        return {};
    }
    const Vector2 centre = screenSize * 0.5f;
    // Behind the camera the projection comes out mirrored through the centre.
    Vector2 towards = Vector2(screenPoint.x, screenPoint.y) - centre;
    if (!inFront) {
        towards = -towards;
    }
    if (towards.x == 0.0f && towards.y == 0.0f) {
        towards = Vector2(0.0f, -1.0f);  // straight behind: point down, towards the camera
    }
    // A margin wider than half the screen would go negative and throw the arrow to the opposite
    // side; clamped, it stays at the centre.
    const Vector2 half = glm::max(centre - Vector2(margin), Vector2(0.0f));
    // The smaller reach is the border met first. A zero component never meets its border, and both
    // cannot be zero after the check above.
    const float reachX =
        towards.x != 0.0f ? half.x / std::abs(towards.x) : std::numeric_limits<float>::infinity();
    const float reachY =
        towards.y != 0.0f ? half.y / std::abs(towards.y) : std::numeric_limits<float>::infinity();
    Placement placement;
    placement.shown = true;
    placement.position = centre + towards * std::min(reachX, reachY);
    // Zero degrees stands for straight up. Down-left gives -135 - 90 = -225, which the wrap below
    // turns into 135.
    placement.degrees = std::atan2(towards.y, towards.x) * mathf::kRad2Deg - 90.0f;
    if (placement.degrees < -180.0f) {
        placement.degrees += 360.0f;
    }
    return placement;
}

void HostageArrows::LateUpdate() {
    const Camera* camera = LevelManagers::References().cameraComponent.Get();
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    // The margin is authored in canvas units, so the scale factor converts it to the pixels Place
    // expects.
    const float margin = edgeMargin * (canvas != nullptr ? canvas->scaleFactor() : 1.0f);
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    for (std::size_t i = 0; i < arrows.size(); ++i) {
        Image* arrow = arrows[i].Get();
        if (arrow == nullptr) {
            continue;
        }
        // Arrows beyond the number of hostages get null and are hidden; hostages beyond the number
        // of arrows get none.
        GameObject* hostage = i < hostages_.size() ? hostages_[i].Get() : nullptr;
        if (camera == nullptr || hostage == nullptr || !IsWaiting(*hostage)) {
            Hide(arrows[i]);
            continue;
        }
        const Vector3 target = hostage->transform().position() + kVectorUp * targetHeight;
        const Placement placement = Place(camera->WorldToScreenPoint(target), screen, margin);
        if (!placement.shown) {
            Hide(arrows[i]);
            continue;
        }
        GameObject& object = arrow->gameObject();
        if (!object.activeSelf()) {
            object.SetActive(true);
        }
        if (RectTransform* rect = RectTransform::Of(object)) {
            rect->SetPosition(Vector3(placement.position, 0.0f));
        }
        object.transform().SetLocalRotation(mathf::Euler(Vector3(0.0f, 0.0f, placement.degrees)));
    }
}

}  // namespace sky
