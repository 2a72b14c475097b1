#pragma once
// GameReferenceHolder: the level's reference point for its player vehicle and its gameplay
// camera. Each level brings its own; the newest takes over Instance.
#include "platform/graphics/camera.h"
#include "platform/scene/component.h"

namespace sky {

class PlayerController;

class GameReferenceHolder : public Behaviour {
public:
    static inline Ref<GameReferenceHolder> Instance;

    // Authored.
    Ref<GameObject> cameraGameobject;
    Ref<PlayerController> playerController;
    Ref<Camera> cameraComponent;

    void Awake() override { Instance = this; }
};

}  // namespace sky
