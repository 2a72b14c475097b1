#pragma once
// Particles: camera-facing square quads, expanded on the CPU along the camera's right and up
// axes, blended over the scene with depth test but no depth writes, fogged like the meshes.
#include <vector>

#include "platform/render/gl.h"

#include "platform/graphics/particle_draw_list.h"
#include "platform/render/shader_program.h"
#include "platform/render/view.h"

namespace sky {

class ParticlePass {
public:
    ParticlePass();
    ~ParticlePass();
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    void Draw(const ParticleDrawList& list, const View& view);

private:
    struct Vertex {
        Vector3 position;
        Color color;
    };

    ShaderProgram program_;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    std::size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
};

}  // namespace sky
