/*
 * Builds the level schema from the type registry and the project's tags and layers, then prints it
 * as indented JSON. The project must be loaded before its settings are read, and the registry
 * filled before the call.
 */
#include "app/schema_command.h"

#include <cstdio>
#include <string>

#include "app/app.h"
#include "platform/core/project_settings.h"
#include "platform/data/assets.h"
#include "platform/data/level_schema.h"
#include "platform/data/type_registry.h"

namespace sky::app {

int WriteSchema() {
    Assets::Get().LoadProject();
    const ProjectSettings& project = ProjectSettings::Get();
    const std::vector<std::string> layers(project.layerNames.begin(), project.layerNames.end());
    const std::string text =
        LevelSchema(TypeRegistry::Get(), project.tags, layers).dump(1, ' ') + "\n";
    // fputs may only fill the buffer, so a full disk can first show at the flush.
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        return Stop("cannot write the schema to standard output", kExitCannotWrite);
    }
    return kExitDone;
}

}  // namespace sky::app
