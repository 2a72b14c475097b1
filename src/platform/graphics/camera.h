#pragma once
// Camera: a perspective view of the world from its object's pose, looking along the object's
// +z with its +y up. It draws over the whole screen. The main camera is the first enabled
// camera, in tree order, on an active object tagged "MainCamera".
#include <cstdint>

#include "platform/core/types.h"
#include "platform/scene/component.h"

namespace sky {

class Camera : public Behaviour {
public:
    // Degrees, vertical.
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float distance) { nearClipPlane_ = distance; }
    float farClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float distance) { farClipPlane_ = distance; }
    // The top of the sky gradient (RenderSettings::skyHorizonColor is its bottom).
    const Color& backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const Color& color) { backgroundColor_ = color; }

    // Screen pixels of a world point: x right and y up from the bottom-left corner of the
    // screen (Screen::width() x Screen::height()), z its depth in world units along the
    // camera's forward axis (negative behind the camera). Points on the camera's plane are
    // projected as if a hair in front of it, so the result is always finite.
    [[nodiscard]] Vector3 WorldToScreenPoint(const Vector3& world) const;
    [[nodiscard]] Vector3 WorldToScreenPoint(const Vector3& world, float width, float height) const;

    // World to OpenGL eye space (right-handed: the camera looks down -z), without scale.
    [[nodiscard]] Matrix4 worldToCameraMatrix() const;
    // OpenGL clip space with depth -1..1, for a view of the given width / height.
    [[nodiscard]] Matrix4 projectionMatrix(float aspect) const;

    // The main camera of the running world, or null.
    static Camera* main();
    static Camera* main(const World& world);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderLists;
    friend struct GraphicsFields;

    std::int32_t liveSlot_ = -1;  // in the world's list of live cameras

    float fieldOfView_ = 60.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    Color backgroundColor_{0.45f, 0.74f, 0.96f, 1.0f};
};

}  // namespace sky
