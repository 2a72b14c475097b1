#pragma once
// Light: a directional light shining along its object's forward axis. The renderer uses the
// first live one; a scene without a light is lit by the ambient light alone.
#include <cstdint>

#include "platform/core/types.h"
#include "platform/scene/component.h"

namespace sky {

class Light final : public Behaviour {
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    float intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity; }
    // The direction the light travels, in world space.
    Vector3 direction() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderLists;
    friend struct GraphicsFields;

    Color color_{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity_ = 1.0f;
    std::int32_t liveSlot_ = -1;
};

}  // namespace sky
