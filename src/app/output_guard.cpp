/*
 * Finds out whether a file the run would write is also one it reads, so that the caller can refuse
 * before anything is overwritten. RunOutputs and RunInputs turn the options into lists of paths,
 * each with the words that describe it, and OutputOverInput compares every pair. Files are
 * compared by identity when the output exists and by resolved path when it does not. Nothing here
 * opens or changes a file, so the check has to come before the outputs are opened.
 */
#include "app/output_guard.h"

#include <sys/stat.h>

#include <optional>

namespace sky::app {
namespace fs = std::filesystem;
namespace {

// An inode number is unique only within its device, so both are compared. Two hard links to one
// file give the same pair.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};

std::optional<FileId> IdOf(const fs::path& path) {
    // stat follows links, so a link has the id of the file it leads to. The word struct is needed
    // because a function has the same name.
    struct stat info = {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return FileId{info.st_dev, info.st_ino};
}

// The path with its links followed as far as they lead, even to a file that does not exist.
fs::path Resolved(const fs::path& path) {
    std::error_code code;
    fs::path current = fs::absolute(path, code);
    // The limit of 40 ends a chain of links that loops back on itself.
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(current, code)); ++hops) {
        const fs::path target = fs::read_symlink(current, code);
        if (code) {
            break;
        }
        // A relative target counts from the folder of the link, not from the working directory:
        // /a/link to 'b.json' becomes /a/b.json.
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    const fs::path canonical = fs::weakly_canonical(current, code);
    return code ? current.lexically_normal() : canonical;
}

bool SameFile(const fs::path& output, const fs::path& input) {
    const std::optional<FileId> outputId = IdOf(output);
    // When the output exists, an input that is missing cannot be the same file. When it does not,
    // the names decide, which catches two paths to one file that is still to be created.
    if (outputId) {
        const std::optional<FileId> inputId = IdOf(input);
        return inputId && *inputId == *outputId;
    }
    return Resolved(output) == Resolved(input);
}

void AddFolderFiles(const std::string& what, const fs::path& folder,
                    std::vector<NamedPath>& inputs) {
    // Errors go to code instead of being thrown: a folder that cannot be opened adds nothing.
    std::error_code code;
    for (fs::recursive_directory_iterator it(folder, code), end; !code && it != end;
         it.increment(code)) {
        if (!it->is_directory(code)) {
            inputs.push_back({what, it->path()});
        }
    }
}

}  // namespace

std::string OutputOverInput(const std::vector<NamedPath>& outputs,
                            const std::vector<NamedPath>& inputs) {
    // Returns the first clash in list order, or an empty text when there is none.
    for (const NamedPath& output : outputs) {
        for (const NamedPath& input : inputs) {
            if (SameFile(output.path, input.path)) {
                return output.what + " '" + output.path.string() + "' is " + input.what + " '" +
                       input.path.string() + "', which writing it would destroy";
            }
        }
    }
    return {};
}

std::vector<NamedPath> RunOutputs(const Options& options) {
    std::vector<NamedPath> outputs;
    // '-' stands for standard output, so there is no file to protect.
    if (!options.traceFile.empty() && options.traceFile != "-") {
        outputs.push_back({"--trace", options.traceFile});
    }
    if (!options.recordFile.empty()) {
        outputs.push_back({"--record", options.recordFile});
    }
    if (!options.screenshotFile.empty()) {
        outputs.push_back({"--screenshot", options.screenshotFile});
    }
    return outputs;
}

std::vector<NamedPath> RunInputs(const Options& options, const fs::path& settingsFile,
                                 const fs::path& assetsRoot) {
    std::vector<NamedPath> inputs;
    if (!options.inputFile.empty()) {
        inputs.push_back({"the input script", options.inputFile});
    }
    // An empty path means no settings file to compare.
    if (!settingsFile.empty()) {
        inputs.push_back({"the settings file", settingsFile});
    }
    if (!options.levelsDir.empty()) {
        AddFolderFiles("a level file", options.levelsDir, inputs);
    }
    // The shipped files are listed even when --levels names another folder.
    AddFolderFiles("a level file", assetsRoot / "levels", inputs);
    AddFolderFiles("a level file", assetsRoot / "templates", inputs);
    return inputs;
}

}  // namespace sky::app
