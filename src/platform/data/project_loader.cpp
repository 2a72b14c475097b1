/*
 * Builds the project settings from parsed JSON. ReadProjectSettings starts from defaults and hands
 * each key to its reader, which writes into the same settings object. Nothing here goes through
 * Collect, so the first failure ends the read and no partly filled settings are returned. A
 * ContextPlace around each key and index makes a failure point at the exact entry.
 */
#include "platform/data/project_loader.h"

#include <algorithm>

#include "platform/data/load_context.h"

namespace sky {
namespace {

std::string ReadName(const nlohmann::json& value, LoadContext& context) {
    std::string name;
    FieldTraits<std::string>::Read(value, name, context);
    return name;
}

void ReadLayers(const nlohmann::json& value, ProjectSettings& settings, LoadContext& context) {
    if (!value.is_array() || value.size() > 32) {
        context.Fail("expected a list of at most 32 layer names");
    }
    // A given list replaces the built-in names entirely, including "Default" at index 0. Layers
    // past the end of the list stay unnamed.
    settings.layerNames.fill(std::string());
    for (std::size_t i = 0; i < value.size(); ++i) {
        ContextPlace place(context, std::to_string(i));
        std::string name = ReadName(value[i], context);
        // Looked up before it is stored, so a name cannot be taken for its own duplicate. Empty
        // names may repeat, as they mark unnamed layers.
        if (!name.empty() && settings.NameToLayer(name) >= 0) {
            context.Fail("layer \"" + name + "\" is named twice");
        }
        settings.layerNames[i] = std::move(name);
    }
}

int ReadLayerName(const nlohmann::json& value, const ProjectSettings& settings,
                  LoadContext& context) {
    const std::string name = ReadName(value, context);
    const int layer = settings.NameToLayer(name);
    // A negative number from NameToLayer means no layer has that name, and it must not go on to
    // SetLayersCollide as an index.
    if (layer < 0) {
        context.Fail("unknown layer \"" + name + "\"");
    }
    return layer;
}

void ReadIgnoredPairs(const nlohmann::json& value, ProjectSettings& settings,
                      LoadContext& context) {
    if (!value.is_array()) {
        context.Fail("expected a list of layer pairs");
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        ContextPlace place(context, std::to_string(i));
        const nlohmann::json& pair = value[i];
        if (!pair.is_array() || pair.size() != 2) {
            context.Fail("expected a pair of layer names");
        }
        int layers[2] = {0, 0};
        for (std::size_t side = 0; side < 2; ++side) {
            ContextPlace at(context, std::to_string(side));
            layers[side] = ReadLayerName(pair[side], settings, context);
        }
        // Both sides may name the same layer, as in ["Bullet", "Bullet"], which stops that layer
        // colliding with itself.
        settings.SetLayersCollide(layers[0], layers[1], false);
    }
}

void ReadTags(const nlohmann::json& value, ProjectSettings& settings, LoadContext& context) {
    if (!value.is_array()) {
        context.Fail("expected a list of tags");
    }
    // Starts from the built-in tag so that it is present whether or not the list gives it; that is
    // also why a written "Untagged" is skipped below and not reported as a duplicate.
    settings.tags = {"Untagged"};
    for (std::size_t i = 0; i < value.size(); ++i) {
        ContextPlace place(context, std::to_string(i));
        std::string tag = ReadName(value[i], context);
        if (tag.empty()) {
            context.Fail("a tag cannot be empty");
        }
        if (tag == "Untagged") {
            continue;
        }
        if (settings.IsTag(tag)) {
            context.Fail("tag \"" + tag + "\" is listed twice");
        }
        settings.tags.push_back(std::move(tag));
    }
}

}  // namespace

ProjectSettings ReadProjectSettings(const nlohmann::json& value, const std::string& label) {
    LoadContext context(label, nullptr);
    if (!value.is_object()) {
        context.Fail("expected an object");
    }
    ProjectSettings settings;
    settings.layerNames[0] = "Default";
    // Every bit set means all layers collide until a pair is turned off.
    settings.collisionMask.fill(0xFFFFFFFFu);
    settings.tags = {"Untagged"};
    // nlohmann::json iterates its keys in sorted order, so "ignoreCollisions" comes before
    // "layers" here. The loop therefore accepts that key without reading it, and its pairs are
    // read once the layer names are known.
    for (const auto& [key, entry] : value.items()) {
        ContextPlace place(context, key);
        if (key == "layers") {
            ReadLayers(entry, settings, context);
        } else if (key == "tags") {
            ReadTags(entry, settings, context);
        } else if (key == "fixedDeltaTime") {
            float step = 0.0f;
            FieldTraits<float>::Read(entry, step, context);
            // Written as a negation so that NaN is refused along with zero and negative steps.
            if (!(step > 0.0f)) {
                context.Fail("the fixed step must be more than 0 seconds");
            }
            settings.defaultFixedDeltaTime = step;
        } else if (key != "ignoreCollisions") {
            context.Fail("unknown key \"" + key + "\"");
        }
    }
    // After the layers, whatever the order of the keys.
    if (const auto pairs = value.find("ignoreCollisions"); pairs != value.end()) {
        ContextPlace place(context, "ignoreCollisions");
        ReadIgnoredPairs(*pairs, settings, context);
    }
    return settings;
}

}  // namespace sky
