#pragma once
// OffscreenRenderer: renders frames of a world into memory, with no display needed. It opens a
// hidden window only for its OpenGL context (SDL's offscreen driver, over EGL, when there is
// no display) and draws into an offscreen target of a fixed size. Screenshots, the renderer's
// tests and its benchmark all go through here.
#include <memory>
#include <string>

#include "platform/render/pixel_image.h"
#include "platform/render/renderer.h"

namespace sky {

class GlWindow;
class RenderTarget;
class World;

class OffscreenRenderer {
public:
    // Null, with the reason in error, when no OpenGL 3.3 context can be had here.
    static std::unique_ptr<OffscreenRenderer> Create(int width, int height, std::string& error);
    ~OffscreenRenderer();

    Renderer& renderer() { return *renderer_; }
    int width() const;
    int height() const;
    // Draws the world's frame and reads it back.
    PixelImage Capture(const World& world);
    // Draws the world's frame and waits for the GPU to finish it, without reading it back.
    void Draw(const World& world);

private:
    OffscreenRenderer() = default;

    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<RenderTarget> target_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace sky
