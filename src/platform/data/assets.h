#pragma once
// The asset database: template, level and scene files of the assets root, each loaded once and
// kept for the run as an inactive template tree outside every scene (Instantiate copies it).
// The first load also reads project.json (layers, tags) into ProjectSettings, since data names
// them.
//
// A load either succeeds whole or throws a DataError naming the file and the JSON pointer of the
// bad value; on failure nothing that load read stays cached. Scenes are scenes/NAME.json, one
// root object each, built in the order of scenes/order.json (["logo", "game"]).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/template_ref.h"
#include "platform/scene/game_object.h"

namespace sky {

class LoadContext;
class World;

class Assets {
public:
    // The database of the running game. It starts at the build's assets folder; the executable
    // moves it to the root it finds at start-up (FindAssetRoot).
    static Assets& Get();

    explicit Assets(std::filesystem::path root = SKYHOOK_ASSETS_DIR);
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    // Changes the root and forgets every template loaded from the old one.
    void SetRoot(std::filesystem::path root);
    const std::filesystem::path& root() const { return root_; }
    // The file of an asset path inside the root; DataError for absolute paths and paths that
    // climb out of it.
    std::filesystem::path ResolveAssetPath(std::string_view assetPath) const;

    // project.json into ProjectSettings::Get(), replacing what was there.
    void LoadProject();

    // A file of the root ("templates/enemy.json", "levels/level01.json").
    const GameObject& LoadTemplate(std::string_view assetPath);
    TemplateRef LoadTemplateRef(std::string_view assetPath);
    // A level file anywhere (--levels DIR); its nested templates still come from the root.
    TemplateRef LoadLevelFile(const std::filesystem::path& file);
    // The *.json files of a folder, in name order; DataError when there are none.
    std::vector<TemplateRef> LoadLevelDirectory(const std::filesystem::path& directory);
    // Builds a tree from JSON text without keeping it (benchmarks, fuzzing); the templates it
    // nests are loaded and kept as usual.
    [[nodiscard]] std::unique_ptr<GameObject> BuildFromText(std::string_view text,
                                                            const std::string& label);
    // The same for a whole level (tests, fuzzing): a reference marked NonNull that it leaves
    // empty is refused too, as the level loader refuses it (required_references.h).
    [[nodiscard]] std::unique_ptr<GameObject> BuildLevelFromText(std::string_view text,
                                                                 const std::string& label);

    // Copies scenes/NAME.json into the world; DataError when it leaves a reference marked NonNull
    // empty (required_references.h).
    GameObject* InstantiateScene(World& world, std::string_view name);
    // Registers every scene file with the world and sets the build order of scenes/order.json.
    void RegisterJsonScenes(World& world);

    // While a file is read: the template a child nests (a nesting cycle is an error at the
    // current place), and the asset a template reference points at (it may still be loading).
    // Files nested more than kMaxIncludeDepth deep are refused with their include path.
    const TemplateAsset& IncludeTemplate(const std::string& assetPath, LoadContext& at);
    const TemplateAsset& ReferenceTemplate(const std::string& assetPath, LoadContext& at);

    // The levels of --levels DIR, which the level loader plays instead of its own list; empty
    // when none were given.
    void SetLevelOverride(std::vector<TemplateRef> levels) { levelOverride_ = std::move(levels); }
    const std::vector<TemplateRef>& levelOverride() const { return levelOverride_; }

    // The files being read, outermost first, then `next` unless empty: "levels/a.json ->
    // templates/b.json".
    std::string IncludePath(const LoadContext& at, const std::string& next) const;

    // The files a loaded template was built from: its own file, and every template it includes
    // or references, transitively; each once, the template's own first.
    std::vector<TemplateSource> FilesUsedBy(const TemplateAsset& asset) const;
    // Reads the files of these keys again, and every loaded file that includes one of them,
    // directly or not, and swaps the new trees in: TemplateRefs to them stay valid and see the
    // new content. check runs on the new trees before they are kept. All or nothing: a file
    // that no longer loads, or a check that throws, leaves every template as it was and the
    // DataError (or the check's error) goes to the caller. Keys not loaded are skipped.
    void Reload(const std::vector<std::string>& keys, const std::function<void()>& check = {});

    // Forgets every loaded template; TemplateRefs to them read as empty.
    void Clear();
    std::size_t loadedCount() const { return cache_.size(); }

private:
    // What a reload replaced, to put back if it fails.
    struct Replaced {
        TemplateAsset* asset;
        std::unique_ptr<GameObject> root;
        Expansion expansion;
        TemplateSource source;
    };

    TemplateAsset& Load(const std::string& key, const std::filesystem::path& file,
                        const std::string& label, int objectDepth = 0);
    void Build(TemplateAsset& asset, const std::string& key, const std::filesystem::path& file,
               int objectDepth);
    void Rebuild(TemplateAsset& asset, int objectDepth);
    std::set<std::string> IncludersOf(const std::vector<std::string>& keys) const;
    void PutBackReplaced();
    TemplateAsset& Find(const std::string& assetPath, LoadContext& at);
    void EnsureProject();
    std::unique_ptr<GameObject> Build(std::string_view text, const std::string& label);
    template <class Work>
    auto Session(Work&& work);

    std::filesystem::path root_;
    bool projectLoaded_ = false;
    // By normalised asset path; files outside the root by "file:" and their absolute path.
    std::map<std::string, std::unique_ptr<TemplateAsset>, std::less<>> cache_;
    std::vector<TemplateAsset*> loading_;   // the files being read, outermost first
    std::vector<std::string> sessionKeys_;  // cached since the outermost load began
    int sessionDepth_ = 0;
    std::vector<TemplateRef> levelOverride_;
    std::set<std::string> toRebuild_;  // during a reload: the files not read again yet
    std::vector<Replaced> replaced_;   // during a reload: the trees it replaced
};

}  // namespace sky
