#pragma once
// The OpenGL API of this build: OpenGL 3.3 core through libepoxy on the desktop, OpenGL ES 3.0
// (WebGL 2) in a browser. The renderer keeps to what both offer, so its shaders share one source
// and differ only in the prelude that names the language version.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace sky {

#if defined(__EMSCRIPTEN__)
inline constexpr const char* kShaderPrelude = "#version 300 es\nprecision highp float;\n";
#else
inline constexpr const char* kShaderPrelude = "#version 330 core\nprecision highp float;\n";
#endif

}  // namespace sky
