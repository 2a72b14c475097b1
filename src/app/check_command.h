#pragma once
// skyhook --check [DIR]: loads every template, scene and level without playing and lists every
// problem, one a line on standard output ("error: FILE: PLACE: what" or "warning: ..."), each
// object and component of a place named beside its index. DIR is a folder of level files
// checked with the shipped templates (as --levels plays them), or a whole assets folder (one
// holding project.json). Returns 3 when any problem is an error, 0 with warnings only, 2 when
// DIR is not a folder.
#include <string>

namespace sky::app {

int RunCheck(const std::string& directory);

}  // namespace sky::app
