#pragma once
// Canvas: the root of a UI tree. A screen canvas covers the screen and scales its tree from a
// 1080x1920 reference: one reference unit is scaleFactor() screen pixels, where the factor
// matches the screen width (matchWidthOrHeight 0, the default: a portrait layout keeps its
// width on every aspect ratio and taller screens get more height), the height (1), or a
// logarithmic blend in between. A world canvas lies in its object's local x-y plane (its rect
// transform gives its size, its transform places and scales it in the world) and is drawn
// facing the screen through a camera projection.
//
// Screen canvases draw over world canvases; within each kind, lower sortingOrder first, then
// the order in which the canvases were enabled.
#include <functional>
#include <optional>

#include "platform/scene/component.h"
#include "platform/ui/ui_frame.h"

namespace sky {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

// World point to screen pixels (x, y up; z the depth in front of the camera), or none when the
// point is behind the camera or there is no camera. Whoever owns the camera supplies it.
using ScreenProjection = std::function<std::optional<Vector3>(const Vector3& world)>;

class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;

    // Screen pixels per reference unit (1 for a world canvas: its transform scales it).
    float scaleFactor() const;
    bool isWorldSpace() const { return renderMode == RenderMode::WorldSpace; }

    // The canvas's own frame: the whole screen for a screen canvas; the rect transform's size
    // and pivot around the object's origin for a world canvas. A screen canvas also places its
    // object's transform at the screen centre, scaled by scaleFactor, so that the transforms of
    // its UI objects read screen pixels.
    UiFrame RootFrame();

    // Canvas space to the world (a world canvas) or to the screen plane at z 0.
    Vector3 CanvasToWorld(Vector2 canvasPoint) const;
    Vector2 WorldToCanvas(const Vector3& world) const;
    // Screen position of a world point through this canvas's camera (or the default one).
    std::optional<Vector3> WorldToScreen(const Vector3& world) const;
    // How canvas space maps to the screen around a canvas point; none when it is not visible.
    std::optional<UiScreenMap> ScreenMapAt(Vector2 canvasPoint) const;

    void SetWorldCamera(ScreenProjection projection) { worldCamera_ = std::move(projection); }
    // Used by world canvases without a camera of their own; without it they use the main camera.
    static void SetDefaultWorldCamera(ScreenProjection projection);

    void OnEnable() override;

private:
    void MirrorIntoTransform();

    ScreenProjection worldCamera_;
};

}  // namespace sky
