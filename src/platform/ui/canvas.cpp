/*
 * Derives a UI tree's root frame and scale from the screen size, and converts points between
 * canvas, world and screen. For a screen canvas, RootFrame first updates the object's transform
 * and then builds the frame; both use scaleFactor, so they agree. Projection tries the canvas's
 * own camera, then the shared default, then the main camera.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/graphics/camera.h"
#include "platform/input/pointer.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace sky {
namespace {

// Built on first use and shared by every canvas; empty until SetDefaultWorldCamera fills it.
ScreenProjection& DefaultCamera() {
    static ScreenProjection projection;
    return projection;
}

Vector2 ScreenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

}  // namespace

float Canvas::scaleFactor() const {
    if (isWorldSpace()) {
        return 1.0f;
    }
    const Vector2 screen = ScreenSize();
    // A zero or negative size has no usable logarithm, so the scale falls back to 1.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f) {
        return 1.0f;
    }
    const float byWidth = std::log2(screen.x / referenceResolution.x);
    const float byHeight = std::log2(screen.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms treats doubling and halving alike: a width ratio of 2, a height ratio of
    // 1 and match 0.5 give 2^0.5, about 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

UiFrame Canvas::RootFrame() {
    MirrorIntoTransform();
    UiFrame frame;
    frame.canvas = this;
    if (isWorldSpace()) {
        const RectTransform* rect = GetComponent<RectTransform>();
        const Vector2 size = rect ? rect->sizeDelta : Vector2(0.0f);
        const Vector2 pivot = rect ? rect->pivot : Vector2(0.5f);
        frame.rectSize = size;
        frame.rectMin = -pivot * size;
        return frame;
    }
    const float factor = scaleFactor();
    const Vector2 screen = ScreenSize();
    // The rect is in reference units but canvas space is in pixels: a 2160x3840 screen at factor 2
    // gives a 1080x1920 rect with its minimum at (-540, -960) and its pivot at pixel (1080, 1920).
    frame.rectSize = screen / factor;
    frame.rectMin = -frame.rectSize * 0.5f;
    frame.pivotInCanvas = screen * 0.5f;
    frame.scale = Vector2(factor);
    return frame;
}

void Canvas::MirrorIntoTransform() {
    if (isWorldSpace()) {
        return;
    }
    Transform& own = transform();
    const Vector2 centre = ScreenSize() * 0.5f;
    own.SetPosition({centre.x, centre.y, own.position().z});
    // Dividing by the parent's scale cancels it, so the object's world scale comes out as factor.
    const Vector3 parentScale = own.parent() ? own.parent()->lossyScale() : kVectorOne;
    const float factor = scaleFactor();
    const auto divide = [](float value, float by) { return by != 0.0f ? value / by : value; };
    own.SetLocalScale(
        {divide(factor, parentScale.x), divide(factor, parentScale.y), own.localScale().z});
}

Vector3 Canvas::CanvasToWorld(Vector2 canvasPoint) const {
    if (isWorldSpace()) {
        return transform().TransformPoint({canvasPoint.x, canvasPoint.y, 0.0f});
    }
    return {canvasPoint.x, canvasPoint.y, 0.0f};
}

Vector2 Canvas::WorldToCanvas(const Vector3& world) const {
    if (isWorldSpace()) {
        return Vector2(transform().InverseTransformPoint(world));
    }
    return Vector2(world);
}

std::optional<Vector3> Canvas::WorldToScreen(const Vector3& world) const {
    const ScreenProjection& projection = worldCamera_ ? worldCamera_ : DefaultCamera();
    if (projection) {
        return projection(world);
    }
    // Without a projection of its own, a world canvas is seen through the main camera.
    if (const Camera* camera = Camera::main()) {
        return camera->WorldToScreenPoint(world);
    }
    return std::nullopt;
}

std::optional<UiScreenMap> Canvas::ScreenMapAt(Vector2 canvasPoint) const {
    if (!isWorldSpace()) {
        return UiScreenMap{};
    }
    const auto at = WorldToScreen(CanvasToWorld(canvasPoint));
    // A second point one unit to the right measures the scale: pixels x 300 and 302.5 at the same
    // height give 2.5 pixels per unit.
    const auto step = WorldToScreen(CanvasToWorld(canvasPoint + Vector2(1.0f, 0.0f)));
    if (!at || !step || at->z <= 0.0f || step->z <= 0.0f) {
        return std::nullopt;
    }
    return UiScreenMap{canvasPoint, Vector2(*at), glm::length(Vector2(*step) - Vector2(*at))};
}

void Canvas::SetDefaultWorldCamera(ScreenProjection projection) {
    DefaultCamera() = std::move(projection);
}

void Canvas::OnEnable() {
    if (World* owner = world()) {
        owner->System<UiSystem>().AddCanvas(*this);
    }
}

}  // namespace sky
