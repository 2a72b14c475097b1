#pragma once
// The 3D part of a frame: the sky gradient, then every live mesh renderer of the world, opaque
// ones grouped by mesh and drawn instanced, transparent ones blended from back to front. Flat
// shading: the face normal comes from screen-space derivatives of the world position, so
// meshes carry positions only and any winding lights the same.
#include <cstdint>
#include <vector>

#include "platform/render/gl.h"

#include "platform/render/gpu_mesh_cache.h"
#include "platform/render/shader_program.h"
#include "platform/render/view.h"

namespace sky {

class World;

class ScenePass {
public:
    ScenePass();
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    void DrawSky(const View& view, const Color& top, const Color& bottom);
    void DrawMeshes(const World& world, const View& view);
    // Draw calls and objects of the last DrawMeshes.
    int drawCalls() const { return drawCalls_; }
    int objects() const { return objects_; }

private:
    struct Instance {
        Matrix4 model;
        Color color;
    };
    struct Item {
        const GpuMesh* mesh;
        bool cull;
        float depth;
        Instance instance;
    };

    void Collect(const World& world, const View& view);
    void DrawItems(std::vector<Item>& items, bool transparent, const View& view);

    ShaderProgram sky_;
    ShaderProgram mesh_;
    GpuMeshCache meshes_;
    GLuint emptyArray_ = 0;
    GLuint instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;
    std::vector<Item> opaque_;
    std::vector<Item> transparent_;
    std::vector<Instance> instances_;
    std::uint64_t frame_ = 0;
    int drawCalls_ = 0;
    int objects_ = 0;
};

}  // namespace sky
