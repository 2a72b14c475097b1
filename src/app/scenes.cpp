#include "app/scenes.h"

#include "platform/core/errors.h"
#include "platform/data/assets.h"
#include "platform/scene/world.h"

namespace sky::app {
namespace {

// "logo, game, pawns": every scene --scene can open.
std::string SceneList(const World& world) {
    std::string list;
    for (const std::string& name : world.SceneNames()) {
        list += (list.empty() ? "" : ", ") + name;
    }
    return list;
}

}  // namespace

std::string RegisterScenes(World& world, const std::string& requestedScene, bool skipLogo) {
    Assets::Get().RegisterJsonScenes(world);
    if (!requestedScene.empty()) {
        if (!world.HasScene(requestedScene)) {
            throw DataError("scenes/" + requestedScene + ".json", "",
                            "no such scene; the scenes are " + SceneList(world));
        }
        return requestedScene;
    }
    // The boot order: the logo scene, then the game scene.
    const int first = skipLogo ? 1 : 0;
    return world.SceneAt(std::min(first, world.sceneCount() - 1));
}

}  // namespace sky::app
