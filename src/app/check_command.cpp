/*
 * Loads JSON templates, scenes and levels through Assets and prints one line for each distinct
 * problem. RunCheck chooses the folders and hands their files to a Checker, which turns loader
 * exceptions and CheckLevel results into lines and counts, and the counts into the exit code. The
 * Checker remembers the lines it has printed and the documents it has parsed for naming places.
 * Templates and scenes go first, so a problem that comes up again through a level is neither
 * printed nor counted twice.
 */
#include "app/check_command.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "app/app.h"
#include "flow/level_check.h"
#include "platform/core/errors.h"
#include "platform/core/utf8.h"
#include "platform/data/assets.h"
#include "platform/data/data_file.h"
#include "platform/data/json_file.h"
#include "platform/data/named_place.h"

namespace sky::app {
namespace {

namespace fs = std::filesystem;

// The *.json files below folder (recursively, or only its own), as sorted paths.
std::vector<fs::path> JsonFiles(const fs::path& folder, bool recursive) {
    std::vector<fs::path> files;
    // The error code keeps iteration from throwing: a folder that is absent or cannot be read ends
    // the loop, and the files found so far are returned, possibly none.
    std::error_code code;
    const auto add = [&](const fs::directory_entry& entry) {
        if (entry.path().extension() == ".json" && entry.path().filename() != "order.json") {
            files.push_back(entry.path());
        }
    };
    if (recursive) {
        for (fs::recursive_directory_iterator it(folder, code), end; !code && it != end;
             it.increment(code)) {
            add(*it);
        }
    } else {
        for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
            add(*it);
        }
    }
    // Directory iteration has no fixed order, so sorting keeps the output the same from run to
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

// Works on the text of the paths without touching the disk. With root "assets", the file
// "assets/levels/a.json" becomes "levels/a.json", with forward slashes on every platform.
std::string AssetPathOf(const fs::path& file, const fs::path& root) {
    return file.lexically_relative(root).generic_string();
}

// Collects the result of one check run. It keeps only a reference to the Assets, which must
// outlive it.
class Checker {
public:
    explicit Checker(Assets& assets) : assets_(assets) {}

    void Template(const std::string& assetPath) {
        // Counted before loading, so a file that fails to load is still part of the total.
        ++files_;
        Load([&] { assets_.LoadTemplateRef(assetPath); });
    }

    // An empty assetPath means that the level is loaded by its file path; otherwise the asset path
    // is used and file is ignored.
    void Level(const std::string& assetPath, const fs::path& file) {
        ++files_;
        TemplateRef level;
        Load([&] {
            level = assetPath.empty() ? assets_.LoadLevelFile(file)
                                      : assets_.LoadTemplateRef(assetPath);
        });
        // Load has already reported why there is no level, and CheckLevel needs a loaded one.
        if (!level) {
            return;
        }
        const nlohmann::json* document = Document(level.path());
        for (const LevelProblem& problem : CheckLevel(*level, level.path())) {
            std::string place = problem.place;
            // The object's position in the JSON replaces the place CheckLevel gave, but only when
            // a pointer to it can be found; otherwise the original place stays.
            if (problem.object != nullptr && document != nullptr) {
                const std::string pointer = PointerOfObject(*document, *level, *problem.object);
                place = pointer.empty() ? place : pointer;
            }
            Report(problem.warning, problem.file, place, problem.message);
        }
    }

    int Finish() const {
        std::printf("checked %zu files: %zu errors, %zu warnings\n", files_, errors_, warnings_);
        return errors_ > 0 ? kExitBadData : kExitDone;
    }

private:
    // Runs work and turns data errors into reports, so that one bad file does not end the check. A
    // list yields one report for each error in it; exceptions of other types pass through to the
    // caller.
    template <class Work>
    void Load(Work&& work) {
        try {
            work();
        } catch (const DataErrorList& list) {
            for (const DataError& error : list.all()) {
                Report(false, error.file(), error.place(), error.message());
            }
        } catch (const DataError& error) {
            Report(false, error.file(), error.place(), error.message());
        }
    }

    void Report(bool warning, const std::string& file, const std::string& place,
                const std::string& message) {
        std::string line = std::string(warning ? "warning: " : "error: ") + file;
        if (!place.empty()) {
            line += ": " + (place.front() == '/' ? Named(file, place) : place);
        }
        line += ": " + message;
        if (!reported_.insert(line).second) {
            return;  // a template's problem seen again through a level that nests it
        }
        (warning ? warnings_ : errors_)++;
        std::printf("%s\n", ValidUtf8(line).c_str());
    }

    // The file's JSON as the loader reads it, or null when it does not parse.
    const nlohmann::json* Document(const std::string& label) {
        // Failed reads are cached as null, so a broken file is tried once. Returned pointers stay
        // valid while more documents are added, because a std::map does not move its elements.
        // Named relies on this, since its callback loads nested templates while the outer document
        // is in use.
        auto found = documents_.find(label);
        if (found == documents_.end()) {
            nlohmann::json document;
            try {
                fs::path file = label;
                // An absolute path, or a relative one that exists from the working directory, is
                // used directly; other labels are resolved as asset paths.
                if (!file.is_absolute() && !fs::exists(file)) {
                    file = assets_.ResolveAssetPath(label);
                }
                document = ParseJson(ReadDataFile(file, label), label);
            } catch (const DataError&) {
                document = nullptr;
            }
            found = documents_.emplace(label, std::move(document)).first;
        }
        return found->second.is_null() ? nullptr : &found->second;
    }

    // Falls back to the bare place when the document cannot be read, so a report still has a
    // position.
    std::string Named(const std::string& file, const std::string& place) {
        const nlohmann::json* document = Document(file);
        if (document == nullptr) {
            return place;
        }
        return NamedPlace(*document, place, [this](const std::string& templatePath) {
            // The root of a template is named by its "name", else after its file.
            const nlohmann::json* nested = Document(templatePath);
            if (nested == nullptr || !nested->is_object()) {
                return std::string();
            }
            const auto name = nested->find("name");
            return name != nested->end() && name->is_string()
                       ? name->get<std::string>()
                       : fs::path(templatePath).stem().string();
        });
    }

    Assets& assets_;
    std::map<std::string, nlohmann::json> documents_;
    std::set<std::string> reported_;
    std::size_t files_ = 0;
    std::size_t errors_ = 0;
    std::size_t warnings_ = 0;
};

}  // namespace

int RunCheck(const std::string& directory) {
    Assets& assets = Assets::Get();
    std::error_code code;
    if (!directory.empty() && !fs::is_directory(directory, code)) {
        return Stop("--check needs a folder of level files or an assets folder ('" + directory +
                        "' is not a folder)",
                    kExitBadCommandLine);
    }
    // A folder without project.json is taken as a plain set of level files. Only a whole assets
    // folder replaces the asset root, and that must happen before root is read below.
    const bool levelFolder =
        !directory.empty() && !fs::exists(fs::path(directory) / "project.json");
    if (!directory.empty() && !levelFolder) {
        assets.SetRoot(directory);
    }
    Checker checker(assets);
    const fs::path root = assets.root();
    for (const char* folder : {"templates", "scenes"}) {
        for (const fs::path& file : JsonFiles(root / folder, true)) {
            checker.Template(AssetPathOf(file, root));
        }
    }
    if (levelFolder) {
        for (const fs::path& file : JsonFiles(directory, false)) {
            // The empty asset path makes Level load by file, since this folder need not lie under
            // the asset root.
            checker.Level("", file);
        }
    } else {
        for (const fs::path& file : JsonFiles(root / "levels", false)) {
            checker.Level(AssetPathOf(file, root), file);
        }
    }
    return checker.Finish();
}

}  // namespace sky::app
