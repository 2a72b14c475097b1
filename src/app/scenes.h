#pragma once
// The scenes the executable knows and the order they boot in.
#include <string>

namespace sky {
class World;
}

namespace sky::app {

// Registers the boot scenes with the world and returns the name of the first one to open.
std::string RegisterScenes(World& world, const std::string& requestedScene, bool skipLogo);

}  // namespace sky::app
