#include "app/scenes.h"

#include "platform/core/errors.h"
#include "platform/scene/world.h"

namespace sky::app {

std::string RegisterScenes(World& world, const std::string& requestedScene, bool skipLogo) {
    // The boot order: the logo, then the game. Both are empty scenes until the scene files
    // arrive with the data layer.
    world.RegisterScene("logo", [](World&) {});
    world.RegisterScene("game", [](World&) {});
    world.SetBuildOrder({"logo", "game"});
    if (!requestedScene.empty()) {
        if (requestedScene != "logo" && requestedScene != "game") {
            throw DataError("scenes/" + requestedScene + ".json", "", "no such scene");
        }
        return requestedScene;
    }
    return skipLogo ? "game" : "logo";
}

}  // namespace sky::app
