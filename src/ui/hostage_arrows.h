#pragma once
// HostageArrows: the HUD's pointers to hostages out of view. Before the level's first frame it
// finds the objects tagged "Hostage" (as the tally does) and lends each one an arrow of
// `arrows`, in that order. After every frame, through the gameplay camera: a hostage still
// waiting (its colliders on, as the rescue leaves them until it takes it) whose point lies off
// the screen, or behind the camera, gets its arrow at the screen's edge, `edgeMargin`
// reference units in, on the line from the screen's centre towards it, turned to point at it.
// The arrow hides while its hostage is on the screen, once it is taken, or when it is gone.
// Arrow pictures point up.
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/image.h"

namespace sky {

class Collider;

class HostageArrows : public Behaviour {
public:
    // Authored: as many as the most hostages a level may hold; extra hostages get none.
    std::vector<Ref<Image>> arrows;
    float edgeMargin = 90.0f;
    // How far above a hostage's origin the arrow aims (its body, not its feet).
    float targetHeight = 1.0f;

    void Start() override;
    void LateUpdate() override;

    // Where an arrow goes for a point projected to screen pixels (y up, z its depth): none
    // while the point is on the screen, else the edge point and the arrow's turn in degrees
    // (counter-clockwise, 0 pointing up, within -180..180). margin is in pixels.
    struct Placement {
        bool shown = false;
        Vector2 position{0.0f};
        float degrees = 0.0f;
    };
    static Placement Place(Vector3 screenPoint, Vector2 screenSize, float margin);

private:
    bool IsWaiting(GameObject& hostage);

    std::vector<Ref<GameObject>> hostages_;
    std::vector<Collider*> colliders_;
};

}  // namespace sky
