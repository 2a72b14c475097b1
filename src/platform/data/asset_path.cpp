#include "platform/data/asset_path.h"

namespace sky {

AssetPath ResolveAssetPath(const std::filesystem::path& root, std::string_view assetPath) {
    AssetPath out;
    if (assetPath.empty()) {
        out.error = "empty asset path";
        return out;
    }
    if (assetPath.find('\0') != std::string_view::npos ||
        assetPath.find('\\') != std::string_view::npos) {
        out.error = "asset path \"" + std::string(assetPath.substr(0, assetPath.find('\0'))) +
                    "\" holds a character that paths may not use";
        return out;
    }
    const std::filesystem::path given(assetPath);
    if (given.is_absolute() || given.has_root_path()) {
        out.error = "asset path \"" + std::string(assetPath) +
                    "\" is absolute; asset paths are relative to the assets folder";
        return out;
    }
    const std::filesystem::path normal = given.lexically_normal();
    if (normal.empty() || normal == "." || *normal.begin() == "..") {
        out.error = "asset path \"" + std::string(assetPath) + "\" leads out of the assets folder";
        return out;
    }
    out.normal = normal.generic_string();
    out.file = root / normal;
    return out;
}

}  // namespace sky
