#pragma once
// What the particle system hands the renderer each frame: camera-facing square quads in world
// space, drawn blended after the transparent meshes, in list order (the producer sorts them if
// it cares). Like the UI list it keeps its storage from frame to frame.
#include <vector>

#include "platform/core/types.h"

namespace sky {

struct ParticleQuad {
    Vector3 position{0.0f};
    float size = 1.0f;             // edge length in world units
    float rotationDegrees = 0.0f;  // about the view axis, counter-clockwise on screen
    Color color{1.0f};
};

class ParticleDrawList {
public:
    void Clear() { quads_.clear(); }
    void Add(const ParticleQuad& quad) { quads_.push_back(quad); }
    const std::vector<ParticleQuad>& quads() const { return quads_; }

private:
    std::vector<ParticleQuad> quads_;
};

}  // namespace sky
