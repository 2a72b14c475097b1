/*
 * Draws the sky gradient and the world's meshes. DrawMeshes sets the shared uniforms and has
 * Collect split the mesh renderers into opaque and transparent items; DrawItems then sorts each
 * list, uploads its instances and issues one instanced call per run of equal mesh and culling.
 * DrawSky paints the whole viewport without a depth test, so it has to come before the meshes. The
 * item lists and the instance buffer are reused between frames.
 */
#include "platform/render/scene_pass.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "platform/graphics/render_lists.h"
#include "platform/graphics/render_settings.h"
#include "platform/scene/transform.h"

namespace sky {
namespace {

// A triangle that covers the screen, made from the vertex index alone.
constexpr const char* kSkyVertex = R"(
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// At half of uHeight t is 0.5, an even mix of both colours. gl_FragCoord counts framebuffer
// pixels, so the gradient fits a viewport that starts at y 0.
constexpr const char* kSkyFragment = R"(
uniform vec4 uTop;
uniform vec4 uBottom;
uniform float uHeight;
out vec4 fragColor;
void main() {
    float t = clamp(gl_FragCoord.y / uHeight, 0.0, 1.0);
    fragColor = vec4(mix(uBottom.rgb, uTop.rgb, t), 1.0);
}
)";

// The four aModel vectors are the columns of one instance's matrix. Their locations, and that of
// aColor, must match the attribute numbers set in DrawItems.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aModel0;
layout(location = 2) in vec4 aModel1;
layout(location = 3) in vec4 aModel2;
layout(location = 4) in vec4 aModel3;
layout(location = 5) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
flat out vec4 vColor;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// World space is the engine's (left-handed: x right, y up, z forward), where the face normal
// towards the viewer is cross(dFdy, dFdx).
constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
flat in vec4 vColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
    vec3 normal = normalize(cross(dFdy(vWorld), dFdx(vWorld)));
    float diffuse = max(dot(normal, -uLightDirection), 0.0);
    vec3 color = vColor.rgb * (uAmbient + uLightColor * diffuse);
    float distance = length(vWorld - uCameraPosition);
    float fog = uFog.z * clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.0001), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), vColor.a);
}
)";

// Only the first light in the list shines. Null means there are no lists or no lights, and
// DrawMeshes then lights with ambient colour alone.
const Light* FirstLight(const World& world) {
    const RenderLists* lists = world.FindSystem<RenderLists>();
    return lists != nullptr && !lists->lights().empty() ? lists->lights().front() : nullptr;
}

}  // namespace

// The instance buffer gets its storage in the first DrawItems call that has items, since
// instanceCapacity_ starts at zero.
ScenePass::ScenePass()
    : sky_("sky", kSkyVertex, kSkyFragment), mesh_("mesh", kMeshVertex, kMeshFragment) {
    glGenVertexArrays(1, &emptyArray_);
    glGenBuffers(1, &instanceBuffer_);
}

ScenePass::~ScenePass() {
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &emptyArray_);
}

void ScenePass::DrawSky(const View& view, const Color& top, const Color& bottom) {
    // With the depth test off nothing is written to depth either, so the sky cannot hide meshes
    // drawn later.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky_.Use();
    glUniform4fv(sky_.Uniform("uTop"), 1, glm::value_ptr(top));
    // A bottom colour with zero alpha counts as unset, and the sky becomes one flat colour.
    glUniform4fv(sky_.Uniform("uBottom"), 1, glm::value_ptr(bottom.a > 0.0f ? bottom : top));
    glUniform1f(sky_.Uniform("uHeight"), static_cast<float>(view.height));
    // The core profile refuses to draw without a vertex array, even when the shader reads no
    // attributes.
    glBindVertexArray(emptyArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void ScenePass::Collect(const World& world, const View& view) {
    opaque_.clear();
    transparent_.clear();
    const RenderLists* lists = world.FindSystem<RenderLists>();
    if (lists == nullptr) {
        return;
    }
    for (const MeshRenderer* renderer : lists->meshRenderers()) {
        // A renderer's own mesh takes precedence over its primitive shape. Only that path can give
        // null, and the renderer is then skipped and not counted.
        const bool runTime = renderer->mesh() != nullptr;
        const GpuMesh* mesh = runTime ? meshes_.RunTime(renderer->mesh(), frame_)
                                      : &meshes_.Primitive(renderer->primitive());
        if (mesh == nullptr) {
            continue;
        }
        const Transform& pose = renderer->transform();
        // Back faces are culled for primitives only; run-time meshes show both sides, so their
        // winding does not matter.
        Item item{mesh, !runTime, 0.0f, {pose.localToWorldMatrix(), renderer->color()}};
        if (renderer->transparent()) {
            // Depth is measured along the camera's forward axis, not as straight distance. For a
            // camera at z 0 looking along +z, objects at z 3 and z 8 get depths 3 and 8, and the
            // second is drawn first.
            item.depth = glm::dot(pose.position() - view.cameraPosition, view.cameraForward);
            transparent_.push_back(item);
        } else {
            opaque_.push_back(item);
        }
    }
}

void ScenePass::DrawItems(std::vector<Item>& items, bool transparent, const View& view) {
    if (items.empty()) {
        return;
    }
    if (transparent) {
        // Blending depends on order, so depth alone decides here. Equal meshes share a call only
        // when they end up next to each other.
        std::sort(items.begin(), items.end(),
                  [](const Item& a, const Item& b) { return a.depth > b.depth; });
    } else {
        // This only brings equal mesh and cull pairs together; the order between different meshes
        // carries no meaning.
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            return a.mesh != b.mesh ? a.mesh < b.mesh : a.cull < b.cull;
        });
    }
    // Copied after sorting, so instances_[i] belongs to items[i] and a run can be found by its
    // start index.
    instances_.clear();
    for (const Item& item : items) {
        instances_.push_back(item.instance);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto bytes = static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance));
    // Doubling keeps reallocation rare: 100 instances against a capacity of 64 reserve 200, which
    // later lists of up to 200 reuse.
    if (instances_.size() > instanceCapacity_) {
        instanceCapacity_ = instances_.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)),
                     nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());

    mesh_.Use();
    glUniformMatrix4fv(mesh_.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(view.viewProjection));
    // Each pass finds the longest run from start. Items A, A, B give one call with two instances
    // at offset 0 and one with a single instance at offset 2 * sizeof(Instance).
    for (std::size_t start = 0; start < items.size();) {
        std::size_t end = start + 1;
        while (end < items.size() && items[end].mesh == items[start].mesh &&
               items[end].cull == items[start].cull) {
            ++end;
        }
        items[start].cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        glBindVertexArray(items[start].mesh->vertexArray);
        // glVertexAttribPointer records the buffer bound at that moment, so the instance buffer
        // must be bound before the pointers are set.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // No base instance in OpenGL ES 3.0: the run's instances are reached by offset.
        const std::size_t offset = start * sizeof(Instance);
        for (GLuint column = 0; column < 4; ++column) {
            glEnableVertexAttribArray(1 + column);
            glVertexAttribPointer(1 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<const void*>(offset + column * sizeof(Vector4)));
            // A divisor of 1 advances the attribute once per instance instead of once per vertex.
            glVertexAttribDivisor(1 + column, 1);
        }
        glEnableVertexAttribArray(5);
        glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(offset + offsetof(Instance, color)));
        glVertexAttribDivisor(5, 1);
        glDrawElementsInstanced(GL_TRIANGLES, items[start].mesh->indexCount, GL_UNSIGNED_INT,
                                nullptr, static_cast<GLsizei>(end - start));
        ++drawCalls_;
        start = end;
    }
    glBindVertexArray(0);
}

void ScenePass::DrawMeshes(const World& world, const View& view) {
    // Raised before Collect, so that mesh lookups and the closing Sweep carry the same frame
    // number.
    ++frame_;
    drawCalls_ = 0;
    Collect(world, view);
    objects_ = static_cast<int>(opaque_.size() + transparent_.size());

    const RenderSettings& settings = RenderSettings::Current();
    const Light* light = FirstLight(world);
    // Without a light the colour is zero, which cancels the diffuse term; the direction is then
    // just a valid vector.
    const Vector3 lightDirection = light ? light->direction() : Vector3(0.0f, -1.0f, 0.0f);
    const Vector3 lightColor = light ? Vector3(light->color()) * light->intensity() : Vector3(0.0f);
    mesh_.Use();
    glUniform3fv(mesh_.Uniform("uLightDirection"), 1, glm::value_ptr(lightDirection));
    glUniform3fv(mesh_.Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(mesh_.Uniform("uAmbient"), 1, glm::value_ptr(Vector3(settings.ambientLight)));
    glUniform3fv(mesh_.Uniform("uCameraPosition"), 1, glm::value_ptr(view.cameraPosition));
    glUniform3fv(mesh_.Uniform("uFogColor"), 1, glm::value_ptr(Vector3(settings.fogColor)));
    // The third value switches fog: 0 cancels the factor in the shader. With fog on from 10 to 50,
    // a point 30 away is half fog colour.
    glUniform3f(mesh_.Uniform("uFog"), settings.fogStartDistance, settings.fogEndDistance,
                settings.fog ? 1.0f : 0.0f);

    // The engine's triangles are clockwise seen from the front, and the z mirror of the view
    // keeps their on-screen turn.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    DrawItems(opaque_, false, view);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent items are still hidden by opaque ones in front but leave depth unchanged, so
    // they do not block each other.
    glDepthMask(GL_FALSE);
    DrawItems(transparent_, true, view);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);

    // Items hold raw pointers to cached meshes, so the sweep waits until both lists are drawn.
    meshes_.Sweep(frame_);
}

}  // namespace sky
