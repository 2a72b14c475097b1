/*
 * Renders a world into a fixed-size target through a hidden window's context. Create builds
 * window, target and renderer in that order, because the later two need the context the window
 * brings. Draw and Capture run the same render and differ in how they end: one waits for the GPU,
 * the other returns the pixels.
 */
#include "platform/render/offscreen_renderer.h"

#include "platform/render/gl.h"

#include "platform/render/gl_window.h"
#include "platform/render/render_error.h"
#include "platform/render/render_target.h"

namespace sky {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(int width, int height,
                                                             std::string& error) {
    UseOffscreenVideoWhenNoDisplay();
    std::unique_ptr<OffscreenRenderer> offscreen(new OffscreenRenderer());
    try {
        WindowDef def;
        def.width = width;
        def.height = height;
        def.hidden = true;
        def.msaaSamples = 0;  // the target is not multisampled; the window is never shown
        offscreen->window_ = std::make_unique<GlWindow>(def);
        offscreen->target_ = std::make_unique<RenderTarget>(width, height);
        offscreen->renderer_ = std::make_unique<Renderer>();
    } catch (const RenderError& failure) {
        // Returning drops the half-built object; its destructor copes, as resetting an empty
        // pointer does nothing.
        error = failure.what();
        return nullptr;
    }
    return offscreen;
}

// The GL objects go before the context that holds them.
OffscreenRenderer::~OffscreenRenderer() {
    renderer_.reset();
    target_.reset();
    window_.reset();
}

int OffscreenRenderer::width() const {
    return target_->width();
}
int OffscreenRenderer::height() const {
    return target_->height();
}

void OffscreenRenderer::Draw(const World& world) {
    target_->Bind();
    renderer_->Render(world, target_->width(), target_->height());
    // OpenGL may queue work and return at once; without this wait, timing a Draw would miss the
    // GPU's share.
    glFinish();
}

PixelImage OffscreenRenderer::Capture(const World& world) {
    target_->Bind();
    renderer_->Render(world, target_->width(), target_->height());
    return target_->Read();
}

}  // namespace sky
