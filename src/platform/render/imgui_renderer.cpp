/*
 * Turns ImGui's finished draw data into OpenGL draw calls. The constructor sets up one vertex
 * array with its two buffers and puts the font atlas in a texture, whose name travels through
 * ImGui as a texture id and comes back in the draw commands. Render then sets the blend, scissor
 * and projection state once, and refills the same buffers for each draw list. The ImGui context
 * and the OpenGL context must both outlive the object.
 */
#include "platform/render/imgui_renderer.h"

#include <cstddef>
#include <cstdint>

#include <imgui.h>

namespace sky {
namespace {

// The locations here must match the attribute numbers the constructor sets up for ImDrawVert.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// The atlas is white with coverage in alpha, so the product gives glyphs and plain shapes alike
// the vertex color.
constexpr const char* kFragment = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

}  // namespace

ImGuiRenderer::ImGuiRenderer() : program_("inspector", kVertex, kFragment) {
    ImGuiIO& io = ImGui::GetIO();
    io.BackendRendererName = "skyhook-gl";
    // Without a vertex offset flag ImGui keeps each draw list within 16-bit indices, as
    // OpenGL ES 3.0 has no base-vertex draws.
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // The color is four packed bytes; normalizing maps 255 to 1.0, so the shader sees 0..1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBindVertexArray(0);

    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // Only level 0 is uploaded. The default minifying filter expects mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(fontTexture_)));
}

ImGuiRenderer::~ImGuiRenderer() {
    // Cleared first so that the atlas does not keep the name of a deleted texture.
    ImGui::GetIO().Fonts->SetTexID(nullptr);
    glDeleteTextures(1, &fontTexture_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void ImGuiRenderer::Render(const ImDrawData& data) {
    const float scaleX = data.FramebufferScale.x;
    const float scaleY = data.FramebufferScale.y;
    // Display size is in ImGui units and the viewport in pixels: 1280 by 720 at scale 2 gives 2560
    // by 1440. A minimized window can give zero, and then nothing is drawn.
    const int width = static_cast<int>(data.DisplaySize.x * scaleX);
    const int height = static_cast<int>(data.DisplaySize.y * scaleY);
    if (width <= 0 || height <= 0 || data.CmdListsCount == 0) {
        return;
    }
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: half-transparent over 1
    // gives 0.5 + 1 * 0.5 = 1, where the color factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);

    // ImGui's coordinates: y down from DisplayPos.
    const float left = data.DisplayPos.x;
    const float right = left + data.DisplaySize.x;
    const float top = data.DisplayPos.y;
    const float bottom = top + data.DisplaySize.y;
    // Column-major, mapping left..right to -1..1 and top..bottom to 1..-1. With top 0 and bottom
    // 720 the y scale is -2/720 and the offset 1, so y 0 lands at 1 and y 720 at -1.
    const float projection[16] = {2.0f / (right - left),
                                  0.0f,
                                  0.0f,
                                  0.0f,
                                  0.0f,
                                  2.0f / (top - bottom),
                                  0.0f,
                                  0.0f,
                                  0.0f,
                                  0.0f,
                                  -1.0f,
                                  0.0f,
                                  (right + left) / (left - right),
                                  (top + bottom) / (bottom - top),
                                  0.0f,
                                  1.0f};
    program_.Use();
    glUniformMatrix4fv(program_.Uniform("uProjection"), 1, GL_FALSE, projection);
    glUniform1i(program_.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);

    // Lists and their commands are drawn in the order given, since with no depth test later ones
    // must cover earlier ones.
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.VtxBuffer.Size * sizeof(ImDrawVert)),
                     list.VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.IdxBuffer.Size * sizeof(ImDrawIdx)),
                     list.IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& command : list.CmdBuffer) {
            if (command.UserCallback != nullptr) {
                command.UserCallback(&list, &command);
                continue;
            }
            // Clip rectangles use the same coordinates as the vertices, so they are shifted by
            // DisplayPos and scaled to pixels. An empty one is skipped, which also keeps negative
            // sizes from glScissor.
            const float clipLeft = (command.ClipRect.x - left) * scaleX;
            const float clipTop = (command.ClipRect.y - top) * scaleY;
            const float clipRight = (command.ClipRect.z - left) * scaleX;
            const float clipBottom = (command.ClipRect.w - top) * scaleY;
            if (clipRight <= clipLeft || clipBottom <= clipTop) {
                continue;
            }
            // OpenGL counts scissor rows from the bottom: with height 1440, a rectangle ending at
            // 400 from the top starts at 1040.
            glScissor(static_cast<GLint>(clipLeft), static_cast<GLint>(height - clipBottom),
                      static_cast<GLsizei>(clipRight - clipLeft),
                      static_cast<GLsizei>(clipBottom - clipTop));
            glBindTexture(GL_TEXTURE_2D,
                          static_cast<GLuint>(reinterpret_cast<std::intptr_t>(command.TextureId)));
            // IdxOffset counts indices but OpenGL wants bytes: with 16-bit indices, offset 30
            // becomes byte 60.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(command.IdxOffset * sizeof(ImDrawIdx)));
        }
    }
    glBindVertexArray(0);
    // Left on, the last clip rectangle would also limit later clears and draws.
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace sky
