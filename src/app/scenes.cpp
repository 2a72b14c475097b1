#include "app/scenes.h"

#include "platform/core/errors.h"
#include "platform/data/assets.h"
#include "platform/scene/world.h"

namespace sky::app {

std::string RegisterScenes(World& world, const std::string& requestedScene, bool skipLogo) {
    Assets::Get().RegisterJsonScenes(world);
    if (!requestedScene.empty()) {
        if (!world.HasScene(requestedScene)) {
            throw DataError("scenes/" + requestedScene + ".json", "", "no such scene");
        }
        return requestedScene;
    }
    // The boot order: the logo scene, then the game scene.
    const int first = skipLogo ? 1 : 0;
    return world.SceneAt(std::min(first, world.sceneCount() - 1));
}

}  // namespace sky::app
