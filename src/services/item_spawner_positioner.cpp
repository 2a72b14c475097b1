#include "services/item_spawner_positioner.h"

#include "platform/data/type_registry.h"
#include "platform/scene/transform.h"

namespace sky {}  // namespace sky
