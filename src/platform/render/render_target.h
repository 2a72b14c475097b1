#pragma once
// RenderTarget: an offscreen framebuffer with colour (RGBA8), depth and stencil, so frames can
// be drawn and read back without a visible window (screenshots, tests, benchmarks).
#include "platform/render/gl.h"

#include "platform/render/pixel_image.h"

namespace sky {

class RenderTarget {
public:
    // Throws RenderError when the driver cannot make the framebuffer.
    RenderTarget(int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    void Bind() const;
    // The pixels drawn so far, top row first.
    PixelImage Read() const;

private:
    int width_;
    int height_;
    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depthStencil_ = 0;
};

}  // namespace sky
