#pragma once
// ShaderProgram: a linked vertex and fragment shader. Sources are written once for both
// desktop OpenGL 3.3 and OpenGL ES 3.0 / WebGL 2: only the #version line (and the default
// precision, which desktop GLSL accepts and ignores) is put in front of them here.
#include "platform/render/gl.h"

namespace sky {

class ShaderProgram {
public:
    // Throws RenderError with the driver's log when a stage does not compile or link.
    ShaderProgram(const char* name, const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    GLuint id() const { return program_; }
    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

}  // namespace sky
