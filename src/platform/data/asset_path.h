#pragma once
// Asset paths ("templates/enemy.json") name files inside the assets root. Data must not reach
// other files: an absolute path, or one whose ".." steps climb out of the root, is refused.
// Also the search for the root itself at start-up (FindAssetRoot).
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

// Where the game's assets are, looked for in this order:
//   1. the folder SKYHOOK_ASSETS names, when it is set and not empty; it must be a readable
//      folder holding project.json, or the search fails naming it (a wrong setting, which is
//      never passed over for the other places);
//   2. the installed layout, relative to the executable (bin/skyhook with share/skyhook/);
//   3. the assets the build uses, only while the executable runs from inside its build folder:
//      an installed or moved copy never falls back on the source tree.
// The installed and build folders count only when they hold project.json.
struct AssetRootSearch {
    std::string overrideDir;                // SKYHOOK_ASSETS; empty when unset
    std::filesystem::path executable;       // the running executable; empty when unknown
    std::filesystem::path installRelative;  // from the executable's folder to the assets
    std::filesystem::path buildDir;         // the build folder the executable was made in
    std::filesystem::path buildAssets;      // the assets that build plays
};

struct AssetRoot {
    std::filesystem::path root;  // empty when none was found
    std::string error;           // why, naming the places looked at
};

[[nodiscard]] AssetRoot FindAssetRoot(const AssetRootSearch& search);
// The search of the running process: its environment, its executable (/proc/self/exe) and the
// folders compiled into it.
[[nodiscard]] AssetRootSearch ThisProcessAssetSearch();

}  // namespace sky
