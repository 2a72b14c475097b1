/*
 * Looks for levels that would load but play badly: items off the ground or inside solids, too few
 * hostage icons, ambiguous child names, overlong view cones and a camera that sees past the drawn
 * floor. CheckLevelDesign gathers the active objects once, picks the solid boxes out of them and
 * hands these lists to the checks, which append to the caller's problems. No check uses another's
 * result, so their order decides just the order of the messages. A level without hostages is an
 * error; the other problems are warnings and carry the object they concern.
 */
#include "flow/level_design_check.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "ai/detection/detector.h"
#include "ai/vision/field_of_view.h"
#include "combat/chest_controller.h"
#include "combat/enemy_base.h"
#include "flow/level_check.h"
#include "platform/core/mathf.h"
#include "platform/core/project_settings.h"
#include "platform/data/field_traits.h"
#include "platform/data/type_registry.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/box_collider.h"
#include "player/player_controller.h"
#include "ui/ui_manager.h"

namespace sky {
namespace {

// How far the foot of a hostage or chest may lie from the top of the ground it stands on.
constexpr float kStandTolerance = 0.3f;
// How high above its foot a hostage or chest is tested for lying inside another solid.
constexpr float kBodyHeight = 0.5f;
// The view the camera check assumes: the portrait window the game opens with.
constexpr float kViewAspect = 540.0f / 960.0f;
// How far below or above the ground's top a visible floor (a cube drawn there) may lie.
constexpr float kFloorTolerance = 1.0f;

// %g keeps up to six significant digits and drops trailing zeros, so 12.5 prints as "12.5" and 30
// as "30".
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Climbs from the object to the level and puts each parent's name in front, leaving out the
// level's own: a Hostage under Props gives "Props/Hostage". The null test ends the climb for an
// object that does not lie below level.
std::string PathOf(const GameObject& object, const GameObject& level) {
    std::string path;
    for (const GameObject* at = &object; at != &level && at != nullptr; at = at->parent()) {
        path = path.empty() ? at->name() : at->name() + "/" + path;
    }
    return path.empty() ? "(the level's root)" : path;
}

// Every active object of the level, in tree order.
void CollectActive(const GameObject& object, std::vector<const GameObject*>& out) {
    if (!object.activeSelf()) {
        return;
    }
    // A parent is listed before its children, and ComponentsOf keeps this order, so the first
    // camera found is the first in the tree.
    out.push_back(&object);
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        CollectActive(object.child(i), out);
    }
}

// The dynamic_cast also matches classes derived from T, so asking for a base such as EnemyBase
// finds every kind of enemy built on it.
template <class T>
std::vector<const T*> ComponentsOf(const std::vector<const GameObject*>& objects) {
    std::vector<const T*> found;
    for (const GameObject* object : objects) {
        for (std::size_t i = 0; i < object->componentCount(); ++i) {
            if (const auto* typed = dynamic_cast<const T*>(&object->component(i))) {
                found.push_back(typed);
            }
        }
    }
    return found;
}

// A solid box of the level, and whether it is ground (on the Ground layer).
struct Box {
    // Points to a collider in the level tree, which must outlive the box list.
    const BoxCollider* collider;
    bool ground;
};

// Whether point lies within the box (in plan only, when horizontally), seen in the box's own
// space.
bool Contains(const BoxCollider& box, const Vector3& point, bool horizontally) {
    // Moving the point into the box's space takes care of the box's position, rotation and scale,
    // so it can be compared with the unscaled size. Points on the faces count as inside. For a box
    // of size (2, 1, 2), the local point (1, 3, 0) is inside in plan but outside in full, since 3
    // exceeds the half height 0.5.
    const Vector3 local = box.transform().InverseTransformPoint(point) - box.center;
    const Vector3 half = box.size * 0.5f;
    const bool inPlan = std::fabs(local.x) <= half.x && std::fabs(local.z) <= half.z;
    return horizontally ? inPlan : inPlan && std::fabs(local.y) <= half.y;
}

// The world height of the middle of the top face. On a tilted box the surface is higher or lower
// elsewhere, but this one value stands for all of it.
float TopOf(const BoxCollider& box) {
    return box.transform().TransformPoint(box.center + Vector3(0.0f, box.size.y * 0.5f, 0.0f)).y;
}

// The climb starts at the object itself, so an object counts as within itself.
bool IsWithin(const GameObject& object, const GameObject& root) {
    for (const GameObject* at = &object; at != nullptr; at = at->parent()) {
        if (at == &root) {
            return true;
        }
    }
    return false;
}

// Takes the item's position as its foot and goes through every solid box once: ground boxes can
// support it, the others can enclose it. Both findings are independent, so one item may get a
// warning for each solid around it and another for missing ground.
void CheckStanding(const GameObject& level, const GameObject& item, const char* what,
                   const std::vector<Box>& boxes, const std::string& file,
                   std::vector<LevelProblem>& problems) {
    const Vector3 foot = item.transform().position();
    bool onGround = false;
    for (const Box& box : boxes) {
        // The item's own colliders are left out. Otherwise a solid box on a chest would contain
        // the test point above its foot, and the chest would be reported as standing inside
        // itself.
        if (IsWithin(box.collider->gameObject(), item)) {
            continue;
        }
        // One fitting ground box is enough, and the foot may be sunk or floating by the tolerance:
        // with the top at 0, a foot at 0.25 passes and one at 0.4 does not. The plan test ignores
        // height, which is why the top is compared separately.
        if (box.ground && Contains(*box.collider, foot, true) &&
            std::fabs(TopOf(*box.collider) - foot.y) <= kStandTolerance) {
            onGround = true;
        }
        // The point is raised above the foot so that a solid the item merely stands on, with its
        // top at the foot, does not count as enclosing it.
        if (!box.ground &&
            Contains(*box.collider, foot + Vector3(0.0f, kBodyHeight, 0.0f), false)) {
            problems.push_back({file, PathOf(item, level),
                                "the " + std::string(what) + " stands inside " +
                                    PathOf(box.collider->gameObject(), level) +
                                    ", where the vehicle cannot reach it",
                                true, &item});
        }
    }
    if (!onGround) {
        problems.push_back({file, PathOf(item, level),
                            "the " + std::string(what) +
                                " does not stand on the level's ground (a box of the Ground "
                                "layer); put its position on the ground's top",
                            true, &item});
    }
}

// Triggers and disabled colliders are left out, so they neither support an item nor block it.
// Every solid box is kept, ground or not, because CheckStanding needs both kinds.
std::vector<Box> SolidBoxes(const std::vector<const GameObject*>& objects) {
    const int groundLayer = ProjectSettings::Get().NameToLayer("Ground");
    std::vector<Box> boxes;
    for (const BoxCollider* collider : ComponentsOf<BoxCollider>(objects)) {
        if (!collider->isTrigger && collider->enabled()) {
            boxes.push_back({collider, collider->gameObject().layer() == groundLayer});
        }
    }
    return boxes;
}

// Counts by the same tag that HostagesManager searches for when the level starts, so the number
// compared with the icons is the number the HUD is asked to show.
void CheckHostages(const GameObject& level, const std::vector<const GameObject*>& objects,
                   const std::vector<Box>& boxes, const std::string& file,
                   std::vector<LevelProblem>& problems) {
    std::size_t hostages = 0;
    for (const GameObject* object : objects) {
        if (object->tag() == "Hostage") {
            ++hostages;
            CheckStanding(level, *object, "hostage", boxes, file, problems);
        }
    }
    // The warning flag is left at its default here, which makes this an error that refuses the
    // level. Returning is enough, as no HUD can have too few icons for zero hostages.
    if (hostages == 0) {
        problems.push_back({file, "",
                            "the level has no active object tagged \"Hostage\", so it can never "
                            "be won; add a hostage (templates/rescue/hostage.json)"});
        return;
    }
    for (const UIManager* screens : ComponentsOf<UIManager>(objects)) {
        // Spare icons are fine: 3 hostages with 5 icons pass, while 5 hostages with 3 icons give a
        // warning.
        if (screens->hostageImages.size() < hostages) {
            problems.push_back({file, PathOf(screens->gameObject(), level),
                                "the level has " + std::to_string(hostages) +
                                    " hostages but the HUD (UIManager.hostageImages) only " +
                                    std::to_string(screens->hostageImages.size()) +
                                    " icons; the rest are not shown",
                                true, &screens->gameObject()});
        }
    }
}

// The paths ({"ref": "A/B"}) every reference field of the level's components points at.
void CollectReferencePaths(const nlohmann::json& value, std::set<std::string>& paths) {
    // A reference can sit at any depth, such as in a list of objects, so the search goes on into
    // every array and object. Iterating over a JSON object yields its values, and plain values end
    // the recursion.
    if (value.is_object()) {
        const auto ref = value.find("ref");
        if (ref != value.end() && ref->is_string()) {
            paths.insert(ref->get<std::string>());
        }
    }
    if (value.is_structured()) {
        for (const auto& item : value) {
            CollectReferencePaths(item, paths);
        }
    }
}

// Each field is written to JSON and searched there, so no knowledge of the field's C++ type is
// needed here. The set merges references to the same path.
std::set<std::string> ReferencePaths(const std::vector<const GameObject*>& objects) {
    std::set<std::string> paths;
    for (const GameObject* object : objects) {
        // Starts at 1, so the first component of each object is not searched.
        for (std::size_t i = 1; i < object->componentCount(); ++i) {
            const Component& component = object->component(i);
            // Climbs the chain of base types so that inherited fields are covered too. castConst
            // turns the component pointer into one for the type that declares the field, which
            // that field's Write expects. A component without a type contributes nothing.
            for (const TypeInfo* type = component.type(); type != nullptr; type = type->base()) {
                for (const auto& field : type->fields) {
                    CollectReferencePaths(field->Write(type->castConst(&component)), paths);
                }
            }
        }
    }
    return paths;
}

bool AnyReferenceGoesThrough(const std::set<std::string>& paths, const std::string& path) {
    const auto first = paths.lower_bound(path);
    // What follows the prefix must be the end of the entry or a slash: "Door/Handle" goes through
    // "Door", but "Doorway" does not.
    return first != paths.end() && first->compare(0, path.size(), path) == 0 &&
           (first->size() == path.size() || (*first)[path.size()] == '/');
}

// Two children of one name matter only where a reference goes by that name: a path reaches the
// first of them alone. Props repeated under a parent that nothing references are fine.
void CheckSiblingNames(const GameObject& level, const std::vector<const GameObject*>& objects,
                       const std::string& file, std::vector<LevelProblem>& problems) {
    // Gathered once for the whole level, because a reference to a child may be held by a component
    // anywhere in the tree.
    const std::set<std::string> paths = ReferencePaths(objects);
    for (const GameObject* object : objects) {
        std::set<std::string> seen;
        std::set<std::string> reported;
        // Inactive children are included here, as they share their parent's names with the active
        // ones.
        for (std::size_t i = 0; i < object->childCount(); ++i) {
            const GameObject& child = object->child(i);
            const std::string& name = child.name();
            // The order of the tests matters. Of three children named Crate, the first enters
            // seen, the second enters reported and is looked up among the references, and the
            // third stops at reported. Each repeated name is thus looked up once per parent and
            // gives at most one warning.
            if (!seen.insert(name).second && reported.insert(name).second &&
                AnyReferenceGoesThrough(paths, WriteReference(&child)["ref"].get<std::string>())) {
                problems.push_back({file, PathOf(*object, level),
                                    "two children are named \"" + name +
                                        "\" and a reference goes by that name; it reaches only "
                                        "the first, so give each its own name",
                                    true, object});
            }
        }
    }
}

void CheckSentryReach(const GameObject& level, const std::vector<const GameObject*>& objects,
                      const std::string& file, std::vector<LevelProblem>& problems) {
    for (const EnemyBase* enemy : ComponentsOf<EnemyBase>(objects)) {
        // An enemy without a detector, or whose detector's object has no view cone, has no reach
        // to measure and is passed over without a message.
        const Detector* detector = enemy->seeDetector.Get();
        const FieldOfView* cone =
            detector != nullptr ? detector->gameObject().GetComponent<FieldOfView>() : nullptr;
        if (cone == nullptr) {
            continue;
        }
        // The cone's length is in its own space, so the world scale along z is applied: a length
        // of 10 at scale 1.5 reaches 15 units. A reach equal to LoseDistance is accepted.
        const float reach = cone->length * cone->transform().lossyScale().z;
        if (reach > EnemyBase::LoseDistance) {
            problems.push_back({file, PathOf(enemy->gameObject(), level),
                                "the view cone reaches " + Number(reach) + " units, past the " +
                                    Number(EnemyBase::LoseDistance) +
                                    " at which the sentry loses its target; shorten "
                                    "FieldOfView.length",
                                true, &enemy->gameObject()});
        }
    }
}

void CheckChests(const GameObject& level, const std::vector<const GameObject*>& objects,
                 const std::vector<Box>& boxes, const std::string& file,
                 std::vector<LevelProblem>& problems) {
    // Chests are found by their component, not by a tag as hostages are, and a level without any
    // is accepted.
    for (const ChestController* chest : ComponentsOf<ChestController>(objects)) {
        CheckStanding(level, chest->gameObject(), "chest", boxes, file, problems);
    }
}

// Whether a drawn cube of the level lies under point, its top near the ground's.
bool OnVisibleFloor(const std::vector<const MeshRenderer*>& floors, const Vector3& point) {
    for (const MeshRenderer* floor : floors) {
        const Transform& box = floor->transform();
        // In its own space the cube spans -0.5 to 0.5 on each axis, whatever its scale. A cube
        // scaled to 40 along x and centred at 0 covers -20 to 20, so a point at x = 25 becomes
        // 0.625 and misses it.
        const Vector3 local = box.InverseTransformPoint(point);
        const float top = box.TransformPoint(Vector3(0.0f, 0.5f, 0.0f)).y;
        if (std::fabs(local.x) <= 0.5f && std::fabs(local.z) <= 0.5f &&
            std::fabs(top - point.y) <= kFloorTolerance) {
            return true;
        }
    }
    return false;
}

// Whether an edge of the camera's view misses the drawn floor while the vehicle flies over
// corner (the camera keeps its height and its offset from the vehicle in plan).
bool ViewRunsOff(const Camera& camera, const Vector3& offset, const Vector3& corner,
                 const std::vector<const MeshRenderer*>& floors) {
    // Only the plan position moves with the vehicle. With the camera at height 20 and an offset of
    // (0, -8) in x and z, the corner (30, 0, 30) puts the eye at (30, 20, 22).
    const Vector3 eye(corner.x + offset.x, camera.transform().position().y, corner.z + offset.z);
    // Half the height of the view at a distance of 1, from the vertical field of view in degrees.
    // For 60 degrees it is about 0.577, and the aspect narrows the half width to about 0.325.
    const float up = std::tan(camera.fieldOfView() * 0.5f * mathf::kDeg2Rad);
    for (const float x : {-1.0f, 1.0f}) {
        for (const float y : {-1.0f, 1.0f}) {
            // The signs of x and y select the four corners of the view, and these are the points
            // tested. The ray is not scaled to length 1, which the distance below allows for.
            const Vector3 ray =
                camera.transform().TransformDirection(Vector3(x * up * kViewAspect, y * up, 1.0f));
            // Such a ray never comes down to the ground, and leaving here also keeps a zero out of
            // the division below.
            if (ray.y >= 0.0f) {
                return true;  // the view's edge looks over the horizon
            }
            // Counted in lengths of the ray, to where it meets the height of the ground corner.
            // From an eye at 20 down to 0 with ray.y = -0.8 this is 25, and eye + ray * 25 lies at
            // height 0.
            const float distance = (corner.y - eye.y) / ray.y;
            if (!OnVisibleFloor(floors, eye + ray * distance)) {
                return true;
            }
        }
    }
    return false;
}

// With the vehicle over each corner of the ground, the camera (which follows it) must see
// floor to the edges of its view.
void CheckCameraView(const GameObject& level, const std::vector<const GameObject*>& objects,
                     const std::vector<Box>& boxes, const std::string& file,
                     std::vector<LevelProblem>& problems) {
    const std::vector<const Camera*> cameras = ComponentsOf<Camera>(objects);
    const std::vector<const PlayerController*> vehicles = ComponentsOf<PlayerController>(objects);
    // Without a camera, or without exactly one vehicle, there is no single offset to carry to the
    // corners. The check then ends without a message of its own.
    if (cameras.empty() || vehicles.size() != 1) {
        return;
    }
    const Camera& camera = *cameras.front();
    // Taken from the positions the level is authored with, and then used unchanged for every
    // corner.
    const Vector3 offset = camera.transform().position() - vehicles.front()->transform().position();
    std::vector<const MeshRenderer*> floors;
    for (const MeshRenderer* renderer : ComponentsOf<MeshRenderer>(objects)) {
        // Any plain cube is collected, walls and props included. OnVisibleFloor sorts them out
        // later by the height of their tops.
        if (renderer->primitive() == PrimitiveType::Cube && renderer->mesh() == nullptr) {
            floors.push_back(renderer);
        }
    }
    for (const Box& box : boxes) {
        if (!box.ground) {
            continue;
        }
        const BoxCollider& ground = *box.collider;
        const Vector3 half = ground.size * 0.5f;
        for (const float x : {-1.0f, 1.0f}) {
            for (const float z : {-1.0f, 1.0f}) {
                // A corner of the collider's top face in world space, so the scale and rotation of
                // the ground count. A box of size (40, 1, 40) has corners 20 from its center in x
                // and z, and 0.5 above it.
                const Vector3 corner = ground.transform().TransformPoint(
                    ground.center + Vector3(x * half.x, half.y, z * half.z));
                if (ViewRunsOff(camera, offset, corner, floors)) {
                    problems.push_back(
                        {file, PathOf(ground.gameObject(), level),
                         "the camera's view runs off the drawn ground when the vehicle flies "
                         "over the corner (" +
                             Number(corner.x) + ", " + Number(corner.z) +
                             "); draw ground (a surrounding floor) past the edges of the view",
                         true, &ground.gameObject()});
                    // Stops at the first bad corner. A missing surrounding floor usually shows at
                    // several corners, and one warning for the level is enough to point at it.
                    return;
                }
            }
        }
    }
}

}  // namespace

// Adds to problems and leaves the entries already there alone. The lists built here hold pointers
// into the level, so the tree must not change while the checks run.
void CheckLevelDesign(const GameObject& level, const std::string& file,
                      std::vector<LevelProblem>& problems) {
    std::vector<const GameObject*> objects;
    CollectActive(level, objects);
    const std::vector<Box> boxes = SolidBoxes(objects);
    CheckHostages(level, objects, boxes, file, problems);
    CheckChests(level, objects, boxes, file, problems);
    CheckSiblingNames(level, objects, file, problems);
    CheckSentryReach(level, objects, file, problems);
    CheckCameraView(level, objects, boxes, file, problems);
}

}  // namespace sky
