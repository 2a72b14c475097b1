#pragma once
// skyhook --schema: writes the JSON Schema of the level format (level_schema.h) to standard
// output, for the tag and layer names of the assets' project.json.
namespace sky::app {

int WriteSchema();

}  // namespace sky::app
