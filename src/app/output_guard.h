#pragma once
// Keeps the run's outputs (--trace, --record, --screenshot) off its inputs: the input script,
// the settings file, and every file of the --levels folder and of the shipped levels and
// templates folders. Opening an output empties it, so one that is an input would lose that
// file before it is read. Files that exist are compared by identity (device and inode, so links
// count); a file that does not exist yet is compared by its resolved path.
#include <filesystem>
#include <string>
#include <vector>

#include "app/options.h"

namespace sky::app {

struct NamedPath {
    std::string what;  // how the message names it: "--trace", "the settings file"
    std::filesystem::path path;
};

// The first output that is one of the inputs, as a message; empty when none is.
std::string OutputOverInput(const std::vector<NamedPath>& outputs,
                            const std::vector<NamedPath>& inputs);

// The outputs of this command line (standard output, "-", is no file).
std::vector<NamedPath> RunOutputs(const Options& options);
// Its inputs: the script, the settings file and the level folders' files.
std::vector<NamedPath> RunInputs(const Options& options, const std::filesystem::path& settingsFile,
                                 const std::filesystem::path& assetsRoot);

}  // namespace sky::app
