/*
 * Holds the one shared settings object and answers lookups of layers and tags in it. Get builds it
 * from the defaults on first use, and Reset writes them back. Layer numbers run from 0 to 31 so
 * that each fits one bit of a 32-bit mask.
 */
#include "platform/core/project_settings.h"

#include <algorithm>

#include "platform/core/errors.h"

namespace sky {
namespace {

ProjectSettings Defaults() {
    ProjectSettings settings;
    settings.layerNames[0] = "Default";
    settings.collisionMask.fill(0xFFFFFFFFu);
    settings.tags = {"Untagged", "MainCamera", "Player"};
    return settings;
}

}  // namespace

ProjectSettings& ProjectSettings::Get() {
    static ProjectSettings settings = Defaults();
    return settings;
}

void ProjectSettings::Reset() {
    // Assigns into the existing object, so references obtained from Get stay valid.
    Get() = Defaults();
}

int ProjectSettings::NameToLayer(const std::string& name) const {
    // Unnamed layers hold empty strings, so a search for one would match the first unnamed layer.
    if (name.empty()) {
        return -1;
    }
    auto it = std::find(layerNames.begin(), layerNames.end(), name);
    return it == layerNames.end() ? -1 : static_cast<int>(it - layerNames.begin());
}

const std::string& ProjectSettings::LayerToName(int layer) const {
    if (layer < 0 || layer > 31) {
        throw OutOfRangeError("layer");
    }
    return layerNames[static_cast<std::size_t>(layer)];
}

std::uint32_t ProjectSettings::GetMask(const std::vector<std::string>& names) const {
    std::uint32_t mask = 0;
    for (const std::string& name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) {
            // Layers 0 and 3 give 1 | 8 = 9.
            mask |= 1u << layer;
        }
    }
    return mask;
}

bool ProjectSettings::IsTag(const std::string& tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

void ProjectSettings::SetLayersCollide(int a, int b, bool collide) {
    // Both indices are checked before either row changes, so a throw leaves the matrix untouched.
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        throw OutOfRangeError("layer");
    }
    // LayersCollide reads only the row of its first argument, so both rows must be written: layers
    // 2 and 5 change bit 5 of row 2 and bit 2 of row 5.
    auto set = [collide](std::uint32_t& mask, int bit) {
        mask = collide ? (mask | (1u << bit)) : (mask & ~(1u << bit));
    };
    set(collisionMask[static_cast<std::size_t>(a)], b);
    set(collisionMask[static_cast<std::size_t>(b)], a);
}

}  // namespace sky
