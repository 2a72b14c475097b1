#pragma once
// Connects a renderer to what the world's UI and particle systems draw each frame.
#include "platform/graphics/particle_draw_list.h"

namespace sky {

class Renderer;
class World;

class RenderSources {
public:
    // The renderer and the world must outlive this object's use by the renderer.
    void Connect(Renderer& renderer, World& world);

private:
    ParticleDrawList particles_;  // refilled every frame, storage kept
};

}  // namespace sky
