/*
 * Finds the four components a level needs by walking its active objects, then checks that the
 * manager and the holder both point at the one vehicle. CheckLevel calls CheckNeeded for each
 * part, which returns the single match or appends a problem and yields null. CheckVehicle then
 * skips a part that came back null, since its absence is already on the list. The design checks
 * append to the same list, and HasError looks through a finished list for an entry that is not a
 * warning.
 */
#include "flow/level_check.h"

#include "flow/game_manager.h"
#include "flow/game_reference_holder.h"
#include "flow/level_design_check.h"
#include "platform/data/type_registry.h"
#include "player/player_controller.h"
#include "ui/ui_manager.h"

namespace sky {
namespace {

// A component that every level must hold once, and why.
struct NeededComponent {
    const TypeInfo* type;
    const char* purpose;
};

// A component of the level and the path of its object below the level's root.
struct Found {
    // Points into the level tree and does not own it, so a Found is good only while that level
    // exists.
    const Component* component;
    std::string path;
};

// The components of type on objects active within the level. Inactive objects are skipped:
// their components never wake in the copy.
void CollectActive(const GameObject& object, const TypeInfo& type, const std::string& path,
                   std::vector<Found>& found) {
    // Returning before the child loop drops the whole subtree: an active child below an inactive
    // parent is not found either.
    if (!object.activeSelf()) {
        return;
    }
    // IsA is asked instead of comparing type pointers, so a component of a derived type counts as
    // well. A component that reports no type is passed over.
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const TypeInfo* own = object.component(i).type();
        if (own != nullptr && own->IsA(type)) {
            found.push_back({&object.component(i), path.empty() ? "the level's root" : path});
        }
    }
    // The root's own name never enters a path: its child A gets "A" and a child B of that gets
    // "A/B". CheckVehicleReference prints this form as the ref to set.
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        const GameObject& child = object.child(i);
        CollectActive(child, type, path.empty() ? child.name() : path + "/" + child.name(), found);
    }
}

std::string Joined(const std::vector<Found>& found) {
    std::string text;
    for (const Found& each : found) {
        text += (text.empty() ? "" : ", ") + each.path;
    }
    return text;
}

// The one active component of the type, or null (with a problem) when there is none or more.
const Found* CheckNeeded(const GameObject& level, const std::string& file,
                         const NeededComponent& needed, std::vector<Found>& found,
                         std::vector<LevelProblem>& problems) {
    // found belongs to the caller and must come in empty, because its size is the verdict. The
    // returned pointer refers to its first entry, so the vector must not change or go away while
    // the pointer is in use.
    CollectActive(level, *needed.type, "", found);
    if (found.size() == 1) {
        return &found.front();
    }
    const std::string& name = needed.type->name;
    if (found.empty()) {
        problems.push_back({file, "",
                            "the level has no active " + name + " (" + needed.purpose +
                                "); add one, or nest the template that carries it"});
        return nullptr;
    }
    problems.push_back({file, "",
                        "the level has " + std::to_string(found.size()) + " active " + name +
                            " components (on " + Joined(found) + "); it needs exactly one"});
    return nullptr;
}

// A reference to the level's vehicle held by another part of the play set.
void CheckVehicleReference(const Found* holder, const char* field, const PlayerController* held,
                           const Found& vehicle, const std::string& file,
                           std::vector<LevelProblem>& problems) {
    // A null holder was already reported by CheckNeeded, so a second message about its field would
    // only add noise. The comparison is by identity: a reference to some other PlayerController
    // counts as wrong, just as an empty one does.
    if (holder == nullptr || held == vehicle.component) {
        return;
    }
    const std::string owner = holder->component->type()->name + "." + field;
    problems.push_back({file, "",
                        holder->path + ": " + owner +
                            (held == nullptr ? " is empty" : " names another vehicle") +
                            "; set it to {\"ref\": \"" + vehicle.path +
                            "\", \"component\": \"PlayerController\"}"});
}

// The vehicle the game reaches through the managers, and what it needs to be flown.
void CheckVehicle(const Found& vehicle, const Found* manager, const Found* holder,
                  const std::string& file, std::vector<LevelProblem>& problems) {
    // The static casts rely on CollectActive having matched these components by type. A null
    // manager or holder gives a null held value, which CheckVehicleReference never reaches because
    // it returns on the null holder first.
    const auto* managerComponent =
        manager != nullptr ? static_cast<const GameManager*>(manager->component) : nullptr;
    const auto* holderComponent =
        holder != nullptr ? static_cast<const GameReferenceHolder*>(holder->component) : nullptr;
    CheckVehicleReference(manager, "player",
                          managerComponent != nullptr ? managerComponent->player.Get() : nullptr,
                          vehicle, file, problems);
    CheckVehicleReference(
        holder, "playerController",
        holderComponent != nullptr ? holderComponent->playerController.Get() : nullptr, vehicle,
        file, problems);
    const auto& controller = *static_cast<const PlayerController*>(vehicle.component);
    // This does not depend on the manager or the holder, so it is reported even when one of them
    // is missing.
    if (controller.aimLayer.value == 0) {
        problems.push_back({file, "",
                            vehicle.path + ": the PlayerController's aimLayer names no layer, so "
                                           "the steering ray never finds the ground; add the "
                                           "level's ground layer"});
    }
}

}  // namespace

std::vector<LevelProblem> CheckLevel(const GameObject& level, const std::string& file) {
    const NeededComponent needed[] = {
        {TypeOf<GameManager>(), "the state of the level"},
        {TypeOf<UIManager>(), "its screens"},
        {TypeOf<GameReferenceHolder>(), "the vehicle and camera the game reaches through it"},
        {TypeOf<PlayerController>(), "the player's vehicle"},
    };
    std::vector<LevelProblem> problems;
    // These values index needed, found and one alike, so they must keep the order of the needed
    // array. A new part goes into both at the same position, before kParts, which is the count.
    enum { kManager, kScreens, kHolder, kVehicle, kParts };
    // Each part has its own vector, which stays alive to the end of the function because the
    // pointers in one refer to its entries.
    std::vector<Found> found[kParts];
    const Found* one[kParts] = {};
    for (int i = 0; i < kParts; ++i) {
        one[i] = CheckNeeded(level, file, needed[i], found[i], problems);
    }
    // With no vehicle, or with two, there is no telling which one the references should name, so
    // these checks wait until exactly one is found.
    if (one[kVehicle] != nullptr) {
        CheckVehicle(*one[kVehicle], one[kManager], one[kHolder], file, problems);
    }
    CheckLevelDesign(level, file, problems);
    return problems;
}

// One error is enough to refuse the level. A list that is empty or holds nothing but warnings
// gives false.
bool HasError(const std::vector<LevelProblem>& problems) {
    for (const LevelProblem& problem : problems) {
        if (!problem.warning) {
            return true;
        }
    }
    return false;
}

}  // namespace sky
