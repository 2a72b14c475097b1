#pragma once
// Project-wide settings read from assets/project.json: named layers, the layer collision
// matrix, the tags and the default fixed step. Code without a project file sees the built-in
// defaults (layer 0 "Default", every layer colliding with every other, tag "Untagged").
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sky {

class ProjectSettings {
public:
    static ProjectSettings& Get();
    // Back to the built-in defaults (tests).
    static void Reset();

    // The layer index of a name, or -1.
    int NameToLayer(const std::string& name) const;
    // The name of a layer, empty if unnamed.
    const std::string& LayerToName(int layer) const;
    // The mask of the named layers; unknown names are ignored (callers that must reject them
    // check NameToLayer first).
    std::uint32_t GetMask(const std::vector<std::string>& names) const;
    bool IsTag(const std::string& tag) const;

    // Whether two layers collide (the matrix is symmetric).
    bool LayersCollide(int a, int b) const { return (collisionMask[a] >> b) & 1u; }
    void SetLayersCollide(int a, int b, bool collide);

    std::array<std::string, 32> layerNames;
    std::array<std::uint32_t, 32> collisionMask;  // bit b of [a]: layer a collides with layer b
    std::vector<std::string> tags;
    float defaultFixedDeltaTime = 0.02f;
};

}  // namespace sky
