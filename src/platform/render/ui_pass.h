#pragma once
// The UI pass, drawn last over the scene: the quads of a UiDrawList in screen pixels, in list
// order. Consecutive quads with the same texture and stencil use share one draw call. Fills
// are cut in the fragment shader. Masks use the stencil buffer: WriteMask quads mark the mask
// (they draw no colour), InsideMask and OutsideMask quads draw only inside or outside it, and a
// ClearMask quad draws nothing and empties the mask. Quads without a stencil use ignore it.
#include <cstdint>
#include <vector>

#include "platform/render/gl.h"

#include "platform/render/shader_program.h"
#include "platform/render/ui_texture_cache.h"
#include "platform/ui/ui_draw_list.h"

namespace sky {

class UiPass {
public:
    UiPass();
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    void Draw(const UiDrawList& list, int width, int height);
    int drawCalls() const { return drawCalls_; }

private:
    struct Vertex {
        Vector2 position;
        Vector2 uv;
        Vector2 local;  // 0..1 across the quad, for the fills
        Color color;
        Vector4 fill;  // kind, amount, origin, clockwise
    };
    struct Batch {
        GLuint texture;
        bool alphaTexture;
        UiStencil stencil;
        std::size_t firstQuad;
        std::size_t quadCount;
    };

    void Build(const UiDrawList& list);
    void Upload();
    void ApplyStencil(UiStencil stencil);

    ShaderProgram program_;
    UiTextureCache textures_;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    std::size_t quadCapacity_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<std::uint32_t> indices_;
    std::uint64_t frame_ = 0;
    int drawCalls_ = 0;
};

}  // namespace sky
