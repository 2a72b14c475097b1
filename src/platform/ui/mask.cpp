#include "platform/ui/mask.h"

#include "platform/data/type_registry.h"

namespace sky {
namespace {

const auto kDeclared =
    DeclareType<Mask, Behaviour>("Mask").Field("showMaskGraphic", &Mask::showMaskGraphic);

}  // namespace
}  // namespace sky
