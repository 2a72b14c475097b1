#include "services/item_spawner_positioner.h"

#include "platform/data/type_registry.h"
#include "platform/scene/transform.h"

namespace sky {
namespace {

const auto kDeclared = DeclareType<ItemSpawnerPositioner, Behaviour>("ItemSpawnerPositioner")
                           .Field("nextItemTransform", &ItemSpawnerPositioner::nextItemTransform);

}  // namespace
}  // namespace sky
