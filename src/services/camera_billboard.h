#pragma once
// CameraBillboard: keeps its object turned square to the camera after every frame tick, with
// its forward axis pointing straight away from the camera (a flat sign or gauge authored to be
// read from its back side faces the viewer) and its up as close to the world's as possible.
// Without a camera it asks for the main camera every frame, and faces it in the frame it is
// found.
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sky {

class CameraBillboard final : public Behaviour {
public:
    // The camera to face; the main camera's is fetched while it is missing.
    Ref<Transform> mainCameraTransform;

    void LateUpdate() override;
};

}  // namespace sky
