#pragma once
// Renderer: draws one frame of a world as its main camera sees it, into whatever framebuffer
// is bound (the window's, or an offscreen target). Order: sky gradient, opaque meshes,
// transparent meshes, particles, UI. Needs a current OpenGL 3.3 context for its whole life.
// Without a main camera the frame is cleared to black and only the UI is drawn.
#include <functional>
#include <memory>

namespace sky {

class World;
class UiDrawList;
class ParticleDrawList;
class ScenePass;
class ParticlePass;
class UiPass;

struct RenderStats {
    int objects = 0;    // mesh renderers drawn
    int drawCalls = 0;  // of meshes and UI
};

class Renderer {
public:
    // Throws RenderError when a shader does not build.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The UI system sets where its list comes from; a source returning null draws no UI.
    void SetUiSource(std::function<const UiDrawList*()> source) { uiSource_ = std::move(source); }
    // The particle system sets where its quads come from.
    void SetParticleSource(std::function<const ParticleDrawList*()> source) {
        particleSource_ = std::move(source);
    }

    // width and height: pixels of the bound framebuffer.
    void Render(const World& world, int width, int height);
    const RenderStats& stats() const { return stats_; }

private:
    std::unique_ptr<ScenePass> scene_;
    std::unique_ptr<ParticlePass> particles_;
    std::unique_ptr<UiPass> ui_;
    std::function<const UiDrawList*()> uiSource_;
    std::function<const ParticleDrawList*()> particleSource_;
    RenderStats stats_;
};

}  // namespace sky
