#pragma once
// Asset paths ("templates/enemy.json") name files inside the assets root. Data must not reach
// other files: an absolute path, or one whose ".." steps climb out of the root, is refused.
#include <filesystem>
#include <string>
#include <string_view>

namespace sky {

struct AssetPath {
    std::filesystem::path file;  // the file inside the root; empty when refused
    std::string normal;          // the normalised asset path, the cache key and the label
    std::string error;           // why it was refused
};

[[nodiscard]] AssetPath ResolveAssetPath(const std::filesystem::path& root,
                                         std::string_view assetPath);

}  // namespace sky
