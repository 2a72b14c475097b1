/*
 * Finds the assets folder at start-up and turns asset paths from data into files below it.
 * ThisProcessAssetSearch gathers the environment setting, the executable's path and the
 * compiled-in folders into a plain struct, and FindAssetRoot tests them against the disk in order.
 * ResolveAssetPath stands apart: it works on the text of the path and does not look at the disk.
 * Refusals come back as an error string with an empty path.
 */
#include "platform/data/asset_path.h"

#include <cstdlib>
#include <system_error>

namespace sky {
namespace {

namespace fs = std::filesystem;

bool IsReadableFolder(const fs::path& folder) {
    std::error_code code;
    if (!fs::is_directory(folder, code)) {
        return false;
    }
    // Listing it is what needs the read permission that is_directory does not.
    fs::directory_iterator listing(folder, code);
    return !code;
}

bool HoldsAssets(const fs::path& folder) {
    std::error_code code;
    return IsReadableFolder(folder) && fs::is_regular_file(folder / "project.json", code);
}

// Whether path lies inside folder, both taken with their links resolved.
bool IsInside(const fs::path& path, const fs::path& folder) {
    // Compares whole path elements, not text: "/build2/game" relative to "/build" is
    // "../build2/game", which starts with ".." and so lies outside, while "/build/bin/game" gives
    // "bin/game". The folder itself gives "." and counts as inside.
    std::error_code code;
    const fs::path inner = fs::weakly_canonical(path, code);
    if (code) {
        return false;
    }
    const fs::path outer = fs::weakly_canonical(folder, code);
    if (code || outer.empty()) {
        return false;
    }
    const fs::path relative = inner.lexically_relative(outer);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

AssetRoot FindAssetRoot(const AssetRootSearch& search) {
    AssetRoot out;
    if (!search.overrideDir.empty()) {
        const fs::path chosen(search.overrideDir);
        if (!IsReadableFolder(chosen)) {
            out.error = "SKYHOOK_ASSETS names '" + search.overrideDir +
                        "', which is not a readable folder (it should name the game's assets "
                        "folder, or be unset)";
            return out;
        }
        if (!HoldsAssets(chosen)) {
            out.error = "SKYHOOK_ASSETS names '" + search.overrideDir +
                        "', a folder without project.json (it should name the game's assets "
                        "folder, or be unset)";
            return out;
        }
        // A relative setting is made absolute so that a later change of working directory does not
        // move the root.
        std::error_code code;
        const fs::path absolute = fs::absolute(chosen, code);
        out.root = code ? chosen : absolute.lexically_normal();
        return out;
    }
    std::string looked;
    if (!search.executable.empty()) {
        // With the executable at /usr/bin/skyhook and "../share/skyhook" as the relative part,
        // this gives /usr/share/skyhook.
        const fs::path installed =
            (search.executable.parent_path() / search.installRelative).lexically_normal();
        if (HoldsAssets(installed)) {
            out.root = installed;
            return out;
        }
        // Appended, not built with "'" + string: GCC 12 at -O3 takes that form for an
        // overlapping copy (a false -Wrestrict).
        looked.append("'").append(installed.string()).append("'");
        if (!search.buildDir.empty() && IsInside(search.executable, search.buildDir)) {
            if (HoldsAssets(search.buildAssets)) {
                out.root = search.buildAssets;
                return out;
            }
            looked += " and '" + search.buildAssets.string() + "'";
        }
    } else {
        looked = "nowhere (the executable's own path is unknown)";
    }
    out.error = "cannot find the game's assets: no project.json in " + looked +
                "; install the game again, or set SKYHOOK_ASSETS to its assets folder";
    return out;
}

AssetRootSearch ThisProcessAssetSearch() {
    AssetRootSearch search;
    if (const char* value = std::getenv("SKYHOOK_ASSETS")) {
        search.overrideDir = value;
    }
    std::error_code code;
    // The link exists on Linux; where it cannot be read the path stays empty, and FindAssetRoot
    // can then succeed only through the override.
    search.executable = fs::read_symlink("/proc/self/exe", code);
    if (code) {
        search.executable.clear();
    }
    search.installRelative = SKYHOOK_INSTALL_ASSETS;
    search.buildDir = SKYHOOK_BUILD_DIR;
    search.buildAssets = SKYHOOK_ASSETS_DIR;
    return search;
}

AssetPath ResolveAssetPath(const std::filesystem::path& root, std::string_view assetPath) {
    AssetPath out;
    if (assetPath.empty()) {
        out.error = "empty asset path";
        return out;
    }
    // A NUL would cut the name short in system calls, and a backslash separates folders on some
    // platforms only. The message quotes the text up to the NUL.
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
    // Normalising moves any ".." left over to the front, so testing the first element is enough:
    // "a/../b.json" becomes "b.json", "a/../../b.json" becomes "../b.json" and is refused, and
    // "a/.." becomes ".", which names no file.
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
