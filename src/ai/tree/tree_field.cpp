/*
 * Converts a component field that holds a behavior tree to and from JSON. Reading turns an asset
 * path into the shared tree kept by the tree cache; writing gives back only the path the tree
 * carries, so its nodes are not copied into the data.
 */
#include "ai/tree/tree_field.h"

#include <filesystem>

#include "ai/tree/tree_assets.h"
#include "platform/data/asset_path.h"
#include "platform/data/assets.h"
#include "platform/data/load_context.h"

namespace sky {

void FieldTraits<std::shared_ptr<BehaviorTree>>::Read(const nlohmann::json& value,
                                                      std::shared_ptr<BehaviorTree>& out,
                                                      ReadContext& context) {
    if (value.is_null()) {
        out.reset();
        return;
    }
    if (!value.is_string()) {
        context.Fail("expected the asset path of a tree (\"trees/x.json\")");
    }
    // The tree comes from the assets root of the file being read.
    const auto* load = dynamic_cast<const LoadContext*>(&context);
    // A context that is not a LoadContext, or one without assets, falls back to the process-wide
    // root.
    const std::filesystem::path root = load != nullptr && load->assets() != nullptr
                                           ? load->assets()->root()
                                           : Assets::Get().root();
    const std::string path = value.get<std::string>();
    const AssetPath resolved = ResolveAssetPath(root, path);
    std::error_code code;
    if (resolved.file.empty()) {
        context.Fail(resolved.error);
    }
    // With an error code passed in, a file system error does not throw but counts as no file.
    if (!std::filesystem::is_regular_file(resolved.file, code)) {
        context.Fail("no tree file \"" + resolved.normal + "\"");
    }
    // A fault inside the tree file is reported at its own place in that file.
    out = TreeAssets::Get().Load(root, path);
}

nlohmann::json FieldTraits<std::shared_ptr<BehaviorTree>>::Write(
    const std::shared_ptr<BehaviorTree>& value) {
    // A tree without an asset path cannot be named in data, so it becomes null and reads back as
    // an empty field.
    if (value == nullptr || value->assetPath.empty()) {
        return nullptr;
    }
    return value->assetPath;
}

}  // namespace sky
