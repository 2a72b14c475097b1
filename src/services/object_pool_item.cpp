#include "services/object_pool_item.h"

#include "platform/data/field_traits.h"
#include "platform/data/type_registry.h"

namespace sky {}  // namespace sky
