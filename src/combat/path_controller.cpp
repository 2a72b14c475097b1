#include "combat/path_controller.h"

#include "platform/data/type_registry.h"

namespace sky {
namespace {

const auto kDeclared =
    DeclareType<PathController, Behaviour>("PathController").Field("path", &PathController::path);

}  // namespace
}  // namespace sky
