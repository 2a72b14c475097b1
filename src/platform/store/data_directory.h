#pragma once
// Where the settings store lives unless the command line names a directory.
#include <filesystem>

namespace sky {

// $XDG_DATA_HOME/skyhook, else $HOME/.local/share/skyhook (a relative XDG_DATA_HOME is
// ignored, as the XDG base directory rules require). Empty when neither gives a home; the
// caller then keeps settings in memory.
std::filesystem::path DefaultDataDirectory();

}  // namespace sky
