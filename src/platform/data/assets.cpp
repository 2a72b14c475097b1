/*
 * Reads JSON files into trees of game objects and caches the template and level files by key. A
 * load runs inside Session, reads the project settings if they are not in yet, and calls Load,
 * which caches an empty asset and has Build fill it. Includes and references met on the way come
 * back through Find, so loading_ is the stack of files being read. Reload refills changed assets
 * and their includers in place, holding the old trees in replaced_ until everything has succeeded.
 */
#include "platform/data/assets.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/core/project_settings.h"
#include "platform/data/asset_path.h"
#include "platform/data/data_file.h"
#include "platform/data/json_file.h"
#include "platform/data/load_context.h"
#include "platform/data/nesting_limit.h"
#include "platform/data/project_loader.h"
#include "platform/data/required_references.h"
#include "platform/data/template_builder.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

const char* const kSceneOrder = "scenes/order.json";

bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

const char* DescribeFileType(std::filesystem::file_type type) {
    switch (type) {
        case std::filesystem::file_type::directory:
            return "a directory";
        case std::filesystem::file_type::fifo:
            return "a FIFO";
        case std::filesystem::file_type::socket:
            return "a socket";
        case std::filesystem::file_type::block:
        case std::filesystem::file_type::character:
            return "a device";
        default:
            return "something that cannot be read";
    }
}

}  // namespace

Assets& Assets::Get() {
    // Never destroyed: the templates it holds are Objects, and the object table they unregister
    // from may already be gone when static objects are torn down at exit.
    static Assets* assets = new Assets();
    return *assets;
}

Assets::Assets(std::filesystem::path root) : root_(std::move(root)) {}

Assets::~Assets() = default;

// Asset-path keys are relative to the root, so the old templates must go. Resetting the flag makes
// the next load read the new root's project.json.
void Assets::SetRoot(std::filesystem::path root) {
    Clear();
    root_ = std::move(root);
    projectLoaded_ = false;
}

// loading_ and replaced_ hold plain pointers to assets that cache_ owns, so they are emptied along
// with it. A reference got from LoadTemplate does not outlive this call.
void Assets::Clear() {
    toRebuild_.clear();
    replaced_.clear();
    cache_.clear();
    loading_.clear();
    sessionKeys_.clear();
}

// Inside the class the bare name would find this method, hence sky:: for the free function.
std::filesystem::path Assets::ResolveAssetPath(std::string_view assetPath) const {
    AssetPath resolved = sky::ResolveAssetPath(root_, assetPath);
    if (resolved.file.empty()) {
        throw DataError(std::string(assetPath), "", resolved.error);
    }
    return resolved.file;
}

void Assets::LoadProject() {
    const nlohmann::json value = ReadJsonFile(root_ / "project.json", "project.json");
    ProjectSettings::Get() = ReadProjectSettings(value, "project.json");
    // Set last, so that after a first read that throws, the next EnsureProject tries again.
    projectLoaded_ = true;
}

void Assets::EnsureProject() {
    if (!projectLoaded_) {
        LoadProject();
    }
}

// Runs one outermost load (or a load nested in one): when the outermost fails, every template
// cached since it began is dropped again, so that no half-read file stays behind.
template <class Work>
auto Assets::Session(Work&& work) {
    ++sessionDepth_;
    try {
        auto result = work();
        if (--sessionDepth_ == 0) {
            sessionKeys_.clear();
        }
        return result;
    } catch (...) {
        // An inner session only passes the error on. If a.json includes b.json and fails after b
        // was read, both keys are in sessionKeys_ and both leave the cache, though b itself was
        // whole. loading_ needs clearing because Build pops its entry only on success.
        if (--sessionDepth_ == 0) {
            for (const std::string& key : sessionKeys_) {
                cache_.erase(key);
            }
            sessionKeys_.clear();
            loading_.clear();
        }
        throw;
    }
}

TemplateAsset& Assets::Load(const std::string& key, const std::filesystem::path& file,
                            const std::string& label, int objectDepth) {
    if (auto it = cache_.find(key); it != cache_.end()) {
        return *it->second;
    }
    // Cached before it is built, so that a file including itself finds this entry with a null root
    // instead of being read without end. The key is noted before Build can throw, or Session could
    // not drop the entry.
    TemplateAsset& asset =
        *cache_.emplace(key, std::make_unique<TemplateAsset>(label)).first->second;
    sessionKeys_.push_back(key);
    Build(asset, key, file, objectDepth);
    return asset;
}

void Assets::Build(TemplateAsset& asset, const std::string& key, const std::filesystem::path& file,
                   int objectDepth) {
    // Stamped before reading: a save during the read shows as a later change.
    asset.source() = TemplateSource{key, file, FileStamp::Of(file), {}, {}};
    loading_.push_back(&asset);
    const std::string text = ReadDataFile(file, asset.path());
    const nlohmann::json value = ParseJson(text, asset.path());
    LoadContext context(asset.path(), this);
    // Counts on from the depth of the including place, so nesting adds up across files.
    context.SetObjectDepth(objectDepth);
    TemplateBuilder builder(context);
    // During a Rebuild, key and file refer into replaced_, which nested rebuilds extend while the
    // builder runs; read neither after this call.
    asset.SetRoot(builder.Build(value, file.stem().string(), text.size()));
    asset.SetExpansion(builder.expansion());
    loading_.pop_back();
}

// The old tree leaves the asset while the file is read again, so that a file now including
// itself is found as a cycle rather than copying its old self.
void Assets::Rebuild(TemplateAsset& asset, int objectDepth) {
    replaced_.push_back({&asset, asset.TakeRoot(), asset.expansion(), asset.source()});
    const TemplateSource& old = replaced_.back().source;
    Build(asset, old.key, old.file, objectDepth);
}

// With a.json and b.json in loading_ and next "c.json", gives "a.json -> b.json -> c.json"; an
// empty next cuts the last four characters, the trailing arrow. Text built without a file is not
// in loading_, so its label is added from the context.
std::string Assets::IncludePath(const LoadContext& at, const std::string& next) const {
    std::string path;
    for (const TemplateAsset* file : loading_) {
        path += file->path() + " -> ";
    }
    if (loading_.empty() || loading_.back()->path() != at.file()) {
        path += at.file() + " -> ";
    }
    if (next.empty()) {
        path.resize(path.size() - 4);
        return path;
    }
    return path + next;
}

// Serves includes and references alike. The key is the normalised path, so "templates/./a.json"
// and "templates/a.json" share an entry. A cached file that is not stale returns before the depth
// test, since it opens no further file.
TemplateAsset& Assets::Find(const std::string& assetPath, LoadContext& at) {
    AssetPath resolved = sky::ResolveAssetPath(root_, assetPath);
    if (resolved.file.empty()) {
        at.Fail(resolved.error);
    }
    const auto cached = cache_.find(resolved.normal);
    const bool stale = cached != cache_.end() && toRebuild_.count(resolved.normal) != 0;
    if (cached != cache_.end() && !stale) {
        return *cached->second;
    }
    if (loading_.size() >= kMaxIncludeDepth) {
        at.Fail("templates included more than " + std::to_string(kMaxIncludeDepth) +
                " files deep: " + IncludePath(at, resolved.normal));
    }
    std::error_code code;
    if (!std::filesystem::is_regular_file(resolved.file, code)) {
        at.Fail("no template file \"" + resolved.normal + "\"");
    }
    if (stale) {
        // A reload reaches a file it has still to read again: read it now, so that what
        // includes it copies the new tree.
        toRebuild_.erase(resolved.normal);
        Rebuild(*cached->second, at.objectDepth());
        return *cached->second;
    }
    return Load(resolved.normal, resolved.file, resolved.normal, at.objectDepth());
}

const TemplateAsset& Assets::IncludeTemplate(const std::string& assetPath, LoadContext& at) {
    const TemplateAsset& asset = Find(assetPath, at);
    // A null root means the asset is still being built further up the stack. If a.json includes
    // b.json and b includes a, loading_ holds both and the message reads "a.json -> b.json ->
    // a.json"; files before the start of the cycle are left out.
    if (asset.root() == nullptr) {
        std::string chain;
        auto first = std::find(loading_.begin(), loading_.end(), &asset);
        for (auto it = first; it != loading_.end(); ++it) {
            chain += (*it)->path() + " -> ";
        }
        at.Fail("template \"" + asset.path() + "\" includes itself: " + chain + asset.path());
    }
    if (!loading_.empty()) {
        loading_.back()->source().includes.push_back(asset.source().key);
    }
    return asset;
}

const TemplateAsset& Assets::ReferenceTemplate(const std::string& assetPath, LoadContext& at) {
    // The file being read is the last one of loading_, which Find leaves as it found it.
    TemplateAsset* referrer = loading_.empty() ? nullptr : loading_.back();
    // Unlike an include, a reference may name a file still being read: it gets the asset, whose
    // root is set when that reading ends. Two files may therefore refer to each other.
    const TemplateAsset& asset = Find(assetPath, at);
    if (referrer != nullptr) {
        referrer->source().references.push_back(asset.source().key);
    }
    return asset;
}

std::vector<TemplateSource> Assets::FilesUsedBy(const TemplateAsset& asset) const {
    // Both the result and the work queue: the asset comes first, and the loop runs on over entries
    // it appends. seen keeps files that refer to each other from being added again.
    std::vector<TemplateSource> files{asset.source()};
    std::set<std::string> seen{asset.source().key};
    for (std::size_t i = 0; i < files.size(); ++i) {
        // A copy: pushing onto files below may move the entry being read.
        const TemplateSource current = files[i];
        for (const auto* uses : {&current.includes, &current.references}) {
            for (const std::string& key : *uses) {
                const auto found = cache_.find(key);
                if (found != cache_.end() && seen.insert(key).second) {
                    files.push_back(found->second->source());
                }
            }
        }
    }
    return files;
}

std::set<std::string> Assets::IncludersOf(const std::vector<std::string>& keys) const {
    std::set<std::string> found;
    for (const std::string& key : keys) {
        if (cache_.count(key) != 0) {
            found.insert(key);
        }
    }
    // Repeats until a pass adds nothing, since an includer may be visited before the file it
    // includes is found. If a includes b and b includes c, a change to c yields all three.
    // References do not count: they hold the asset, which is refilled in place, not a copy of its
    // tree.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [key, asset] : cache_) {
            const std::vector<std::string>& includes = asset->source().includes;
            if (found.count(key) == 0 && std::any_of(includes.begin(), includes.end(),
                                                     [&found](const std::string& included) {
                                                         return found.count(included) != 0;
                                                     })) {
                found.insert(key);
                grew = true;
            }
        }
    }
    return found;
}

void Assets::PutBackReplaced() {
    for (auto it = replaced_.rbegin(); it != replaced_.rend(); ++it) {
        it->asset->SetRoot(std::move(it->root));
        it->asset->SetExpansion(it->expansion);
        it->asset->source() = std::move(it->source);
    }
    replaced_.clear();
}

// Takes effect as a whole or not at all. check runs once all files are rebuilt but while the old
// trees are still kept, so it can refuse the new ones by throwing. After success the old trees are
// gone, and with them any GameObject reference taken from LoadTemplate earlier.
void Assets::Reload(const std::vector<std::string>& keys, const std::function<void()>& check) {
    Session([&] {
        EnsureProject();
        toRebuild_ = IncludersOf(keys);
        try {
            while (!toRebuild_.empty()) {
                const std::string key = *toRebuild_.begin();
                // Erased before the rebuild, so Find no longer takes the file for stale. With a
                // and b waiting and a including b, rebuilding a makes Find erase and rebuild b
                // first; the loop then ends with each read once.
                toRebuild_.erase(toRebuild_.begin());
                Rebuild(*cache_.at(key), 0);
            }
            if (check) {
                check();
            }
        } catch (...) {
            toRebuild_.clear();
            loading_.clear();
            PutBackReplaced();
            throw;
        }
        replaced_.clear();
        // Session stores the result of the work, so the lambda has to return a value.
        return true;
    });
}

const GameObject& Assets::LoadTemplate(std::string_view assetPath) {
    return *LoadTemplateRef(assetPath);
}

TemplateRef Assets::LoadTemplateRef(std::string_view assetPath) {
    return Session([&] {
        EnsureProject();
        AssetPath resolved = sky::ResolveAssetPath(root_, assetPath);
        if (resolved.file.empty()) {
            throw DataError(std::string(assetPath), "", resolved.error);
        }
        return TemplateRef(&Load(resolved.normal, resolved.file, resolved.normal));
    });
}

TemplateRef Assets::LoadLevelFile(const std::filesystem::path& file) {
    return Session([&] {
        EnsureProject();
        // Level files may lie outside the root, so the key is the absolute path: "a.json" and
        // "./a.json" in one folder share an entry. Links are not resolved.
        const std::string key =
            "file:" + std::filesystem::absolute(file).lexically_normal().string();
        return TemplateRef(&Load(key, file, file.generic_string()));
    });
}

std::vector<TemplateRef> Assets::LoadLevelDirectory(const std::filesystem::path& directory) {
    std::error_code code;
    if (!std::filesystem::is_directory(directory, code)) {
        throw DataError(directory.generic_string(), "", "no such folder");
    }
    std::vector<std::filesystem::path> files;
    std::filesystem::directory_iterator entry(directory, code);
    for (; !code && entry != std::filesystem::directory_iterator(); entry.increment(code)) {
        if (entry->path().extension() != ".json") {
            continue;
        }
        // A level that cannot be read is reported rather than left out of the list unseen.
        std::error_code typeCode;
        // status follows links, so a link to a regular file passes and a dangling one gives
        // not_found. It has its own error code because code steers the loop and reports a failed
        // listing.
        const std::filesystem::file_status status = entry->status(typeCode);
        if (status.type() == std::filesystem::file_type::not_found) {
            throw DataError(entry->path().generic_string(), "", "a broken link, not a level file");
        }
        if (status.type() != std::filesystem::file_type::regular) {
            throw DataError(
                entry->path().generic_string(), "",
                std::string("is ") + DescribeFileType(status.type()) + ", not a level file");
        }
        files.push_back(entry->path());
    }
    // A failed step also ends the loop; without this test a partial list would pass for the whole
    // folder.
    if (code) {
        throw DataError(directory.generic_string(), "",
                        "the folder cannot be read: " + code.message());
    }
    if (files.empty()) {
        throw DataError(directory.generic_string(), "", "no level files (*.json)");
    }
    // Listing order is unspecified. Names compare as text, so "level10.json" comes before
    // "level2.json".
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
    std::vector<TemplateRef> levels;
    for (const auto& file : files) {
        levels.push_back(LoadLevelFile(file));
    }
    return levels;
}

// The caller owns the tree and it is not cached, but the templates it includes are, until a
// failure makes Session drop those read since it began.
std::unique_ptr<GameObject> Assets::BuildFromText(std::string_view text, const std::string& label) {
    return Session([&] { return Build(text, label); });
}

std::unique_ptr<GameObject> Assets::BuildLevelFromText(std::string_view text,
                                                       const std::string& label) {
    return Session([&] {
        std::unique_ptr<GameObject> level = Build(text, label);
        RefuseEmptyRequiredReferences(*level, label);
        return level;
    });
}

// Leaves loading_ alone, since there is no asset to push. The label stands in for the file name:
// "levels/one.json" passes "one" to the builder.
std::unique_ptr<GameObject> Assets::Build(std::string_view text, const std::string& label) {
    EnsureProject();
    const nlohmann::json value = ParseJson(text, label);
    LoadContext context(label, this);
    TemplateBuilder builder(context);
    return builder.Build(value, std::filesystem::path(label).stem().string(), text.size());
}

GameObject* Assets::InstantiateScene(World& world, std::string_view name) {
    if (!IsPlainName(name)) {
        throw DataError(std::string(name), "", "a scene is named without a folder or extension");
    }
    const std::string file = "scenes/" + std::string(name) + ".json";
    const GameObject& scene = LoadTemplate(file);
    // The scene is a whole tree: nothing includes it that could still fill a reference.
    RefuseEmptyRequiredReferences(scene, file);
    return world.Instantiate(scene);
}

void Assets::RegisterJsonScenes(World& world) {
    const nlohmann::json value = ReadJsonFile(root_ / kSceneOrder, kSceneOrder);
    LoadContext context(kSceneOrder, nullptr);
    if (!value.is_array() || value.empty()) {
        context.Fail("expected the list of scene names in build order");
    }
    std::vector<std::string> order;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Puts the entry's index into the place that errors report.
        ContextPlace place(context, std::to_string(i));
        std::string name;
        FieldTraits<std::string>::Read(value[i], name, context);
        if (!IsPlainName(name)) {
            context.Fail("expected a scene name such as \"game\"");
        }
        std::error_code code;
        if (!std::filesystem::is_regular_file(root_ / "scenes" / (name + ".json"), code)) {
            context.Fail("no scene file \"scenes/" + name + ".json\"");
        }
        if (std::find(order.begin(), order.end(), name) != order.end()) {
            context.Fail("scene \"" + name + "\" is listed twice");
        }
        order.push_back(std::move(name));
    }
    std::vector<std::string> names = order;
    // The scenes outside the build order follow it in name order, whatever order the folder
    // lists them in.
    std::vector<std::string> others;
    std::error_code code;
    // If the folder cannot be opened the iterator equals the end, and only the ordered scenes are
    // registered.
    for (const auto& entry : std::filesystem::directory_iterator(root_ / "scenes", code)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".json" && entry.path().filename() != "order.json" &&
            std::find(names.begin(), names.end(), stem) == names.end()) {
            others.push_back(stem);
        }
    }
    std::sort(others.begin(), others.end());
    names.insert(names.end(), others.begin(), others.end());
    for (const std::string& name : names) {
        // The file is read when the scene is started, not here. The captured this means the Assets
        // object must outlive the registration.
        world.RegisterScene(name, [this, name](World& target) { InstantiateScene(target, name); });
    }
    // Only the listed scenes get a place in the build order. With "menu" and "game" listed and
    // arena.json also present, three scenes are registered but the order holds two. names copied
    // the list earlier because it is moved away here.
    world.SetBuildOrder(std::move(order));
}

}  // namespace sky
