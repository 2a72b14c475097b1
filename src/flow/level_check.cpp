#include "flow/level_check.h"

#include "flow/game_manager.h"
#include "flow/game_reference_holder.h"
#include "platform/data/type_registry.h"
#include "ui/ui_manager.h"

namespace sky {
namespace {

// A component that every level must hold once, and why.
struct NeededComponent {
    const TypeInfo* type;
    const char* purpose;
};

// The paths (below the level's root) of the objects active within the level that carry a
// component of type. Inactive objects are skipped: their components never wake in the copy.
void CollectActive(const GameObject& object, const TypeInfo& type, const std::string& path,
                   std::vector<std::string>& found) {
    if (!object.activeSelf()) {
        return;
    }
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const TypeInfo* own = object.component(i).type();
        if (own != nullptr && own->IsA(type)) {
            found.push_back(path.empty() ? "the level's root" : path);
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        const GameObject& child = object.child(i);
        CollectActive(child, type, path.empty() ? child.name() : path + "/" + child.name(), found);
    }
}

std::string Joined(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths) {
        text += (text.empty() ? "" : ", ") + path;
    }
    return text;
}

void CheckNeeded(const GameObject& level, const std::string& file, const NeededComponent& needed,
                 std::vector<LevelProblem>& problems) {
    std::vector<std::string> found;
    CollectActive(level, *needed.type, "", found);
    if (found.size() == 1) {
        return;
    }
    const std::string& name = needed.type->name;
    if (found.empty()) {
        problems.push_back({file, "",
                            "the level has no active " + name + " (" + needed.purpose +
                                "); add one, or nest the template that carries it"});
        return;
    }
    problems.push_back({file, "",
                        "the level has " + std::to_string(found.size()) + " active " + name +
                            " components (on " + Joined(found) + "); it needs exactly one"});
}

}  // namespace

std::vector<LevelProblem> CheckLevel(const GameObject& level, const std::string& file) {
    const NeededComponent needed[] = {
        {TypeOf<GameManager>(), "the state of the level"},
        {TypeOf<UIManager>(), "its screens"},
        {TypeOf<GameReferenceHolder>(), "the vehicle and camera the game reaches through it"},
    };
    std::vector<LevelProblem> problems;
    for (const NeededComponent& component : needed) {
        CheckNeeded(level, file, component, problems);
    }
    // The vehicle comes next: the GameManager's player and the holder's controller and camera.
    return problems;
}

}  // namespace sky
