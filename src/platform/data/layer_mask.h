#pragma once
// A set of physics layers, one bit per layer. In data: a list of layer names from
// assets/project.json (["Ground", "Water"]) or the number of the bits (256).
#include <cstdint>

#include "platform/data/field_traits.h"

namespace sky {

struct LayerMask {
    std::uint32_t value = 0;

    bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && ((value >> layer) & 1u) != 0;
    }
    bool operator==(const LayerMask&) const = default;
};

template <>
struct FieldTraits<LayerMask> {
    static constexpr FieldKind kKind = FieldKind::LayerMask;
    static void Remap(LayerMask&, const RemapTable&) {}
    static void Read(const nlohmann::json& value, LayerMask& out, ReadContext& context);
    // Names when every bit is a named layer, else the number.
    static nlohmann::json Write(const LayerMask& value);
};

}  // namespace sky
