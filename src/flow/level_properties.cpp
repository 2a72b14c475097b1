#include "flow/level_properties.h"

#include "platform/data/type_registry.h"

namespace sky {}  // namespace sky
