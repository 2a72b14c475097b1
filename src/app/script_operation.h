#pragma once
// The operation an input script's invoke line names, checked against the registry when the
// script is read, so that a script that cannot work stops before it runs:
//   - the component type and the operation exist;
//   - the arguments are exactly as many as the operation takes;
//   - each value argument reads as its parameter's type; an object parameter takes only null,
//     since a script line holds values, not objects.
// Failures are DataErrors naming the file and the line.
#include <string>

#include <nlohmann/json.hpp>

namespace sky {
struct TypeInfo;
struct OpInfo;
}  // namespace sky

namespace sky::app {

struct ScriptOperation {
    const TypeInfo* type = nullptr;
    const OpInfo* op = nullptr;
};

// qualifiedName is "Type.Operation"; arguments is the list the line passes.
ScriptOperation CheckScriptOperation(const std::string& qualifiedName,
                                     const nlohmann::json& arguments, const std::string& file,
                                     const std::string& place);

}  // namespace sky::app
