/*
 * Converts a layer mask to and from JSON, looking layer names up in ProjectSettings. Write prefers
 * names and falls back to the plain number, a form Read takes as well.
 */
#include "platform/data/layer_mask.h"

#include "platform/core/project_settings.h"

namespace sky {

void FieldTraits<LayerMask>::Read(const nlohmann::json& value, LayerMask& out,
                                  ReadContext& context) {
    if (value.is_number()) {
        long double bits = 0;
        if (!ReadWholeNumber(value, 0, 4294967295.0L, bits)) {
            context.Fail("expected a layer mask from 0 to 4294967295");
        }
        out.value = static_cast<std::uint32_t>(bits);
        return;
    }
    if (!value.is_array()) {
        context.Fail("expected a list of layer names or a number");
    }
    const ProjectSettings& settings = ProjectSettings::Get();
    // Bits gather in a local, so out is assigned only after the whole list was read.
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        context.Enter(std::to_string(i));
        if (!value[i].is_string()) {
            context.Fail("expected a layer name");
        }
        const int layer = settings.NameToLayer(value[i].get<std::string>());
        if (layer < 0) {
            context.Fail("unknown layer \"" + value[i].get<std::string>() + "\"");
        }
        // Layers 3 and 5 give 8 | 32 = 40. A name given twice changes nothing, and an empty list
        // gives 0.
        bits |= 1u << layer;
        context.Leave();
    }
    out.value = bits;
}

nlohmann::json FieldTraits<LayerMask>::Write(const LayerMask& value) {
    const ProjectSettings& settings = ProjectSettings::Get();
    nlohmann::json names = nlohmann::json::array();
    for (int layer = 0; layer < 32; ++layer) {
        if (!value.Contains(layer)) {
            continue;
        }
        const std::string& name = settings.LayerToName(layer);
        // One unnamed bit turns the whole mask into a number, since a list could not express it:
        // bits 0 and 9 with layer 9 unnamed give 513.
        if (name.empty()) {
            return value.value;
        }
        names.push_back(name);
    }
    return names;
}

}  // namespace sky
