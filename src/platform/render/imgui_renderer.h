#pragma once
// Draws Dear ImGui's draw data with OpenGL through our own loader (libepoxy) and shader rules
// (GLSL that OpenGL ES 3.0 also takes). The OpenGL backend shipped with the packaged ImGui
// 1.86 is not used: its built-in loader writes one function pointer past the end of its table
// on start-up.
#include <epoxy/gl.h>

#include "platform/render/shader_program.h"

struct ImDrawData;

namespace sky {

class ImGuiRenderer {
public:
    // Needs a current ImGui context; uploads its font atlas.
    ImGuiRenderer();
    ~ImGuiRenderer();
    ImGuiRenderer(const ImGuiRenderer&) = delete;
    ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

    void Render(const ImDrawData& data);

private:
    ShaderProgram program_;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLuint fontTexture_ = 0;
};

}  // namespace sky
