// A browser build has no offscreen OpenGL context of its own: the page's canvas is its only one.
// A screenshot run (--screenshot) is told so, as a desktop without OpenGL would be.
#include "platform/render/gl_window.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/render_target.h"

namespace sky {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(int, int, std::string& error) {
    error = "the browser build takes no offscreen screenshots";
    return nullptr;
}

OffscreenRenderer::~OffscreenRenderer() = default;

// The desktop's hidden window is never made here; only its destructor is named, by the
// renderer's members.
GlWindow::~GlWindow() = default;

PixelImage OffscreenRenderer::Capture(const World&) {
    return {};
}

}  // namespace sky
