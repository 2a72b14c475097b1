/*
 * Draws a list of particles as one batch of triangles. Each quad is turned into six world-space
 * vertices in a reused CPU array, copied to a buffer that grows when needed, and drawn with a
 * single call. Quads are blended in list order; nothing here sorts them.
 */
#include "platform/render/particle_pass.h"

#include <cmath>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/mathf.h"
#include "platform/graphics/render_settings.h"

namespace sky {
namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// uFog holds the start distance, the end distance and a 0 or 1 switch. With start 10 and end 30, a
// fragment at distance 20 is half fog. The max avoids dividing by zero when start and end
// coincide. Fog leaves alpha alone.
constexpr const char* kFragment = R"(
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
    float distance = length(vWorld - uCameraPosition);
    float fog = uFog.z * clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.0001), 0.0, 1.0);
    fragColor = vec4(mix(vColor.rgb, uFogColor, fog), vColor.a);
}
)";

}  // namespace

ParticlePass::ParticlePass() : program_("particle", kVertex, kFragment) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

ParticlePass::~ParticlePass() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void ParticlePass::Draw(const ParticleDrawList& list, const View& view) {
    if (list.quads().empty()) {
        return;
    }
    vertices_.clear();
    for (const ParticleQuad& quad : list.quads()) {
        // The camera axes are turned within their own plane, so the quad keeps facing the camera.
        // At 0 degrees right follows cameraRight; at 90 it follows cameraUp, and up points along
        // minus cameraRight. Both are half the size long, so opposite edges end up size apart.
        const float angle = quad.rotationDegrees * mathf::kDeg2Rad;
        const float half = 0.5f * quad.size;
        const Vector3 right =
            half * (std::cos(angle) * view.cameraRight + std::sin(angle) * view.cameraUp);
        const Vector3 up =
            half * (-std::sin(angle) * view.cameraRight + std::cos(angle) * view.cameraUp);
        const Vector3 corners[4] = {quad.position - right - up, quad.position - right + up,
                                    quad.position + right + up, quad.position + right - up};
        // Two triangles sharing the diagonal from corner 0 to corner 2.
        for (int index : {0, 1, 2, 0, 2, 3}) {
            vertices_.push_back({corners[index], quad.color});
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Capacity counts vertices. 100 quads need 600 and reserve 1200, so the buffer is not
    // allocated again until a frame has more than 200.
    if (vertices_.size() > capacity_) {
        capacity_ = vertices_.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                    vertices_.data());

    const RenderSettings& settings = RenderSettings::Current();
    program_.Use();
    glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(view.viewProjection));
    glUniform3fv(program_.Uniform("uCameraPosition"), 1, glm::value_ptr(view.cameraPosition));
    glUniform3fv(program_.Uniform("uFogColor"), 1, glm::value_ptr(Vector3(settings.fogColor)));
    glUniform3f(program_.Uniform("uFog"), settings.fogStartDistance, settings.fogEndDistance,
                settings.fog ? 1.0f : 0.0f);
    glEnable(GL_DEPTH_TEST);
    // Particles are hidden by nearer geometry but do not hide one another through depth.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    // Restored because the mask also applies to clears: left off, a later depth clear would do
    // nothing.
    glDepthMask(GL_TRUE);
}

}  // namespace sky
