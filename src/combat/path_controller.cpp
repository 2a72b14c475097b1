#include "combat/path_controller.h"

#include "platform/data/type_registry.h"

namespace sky {}  // namespace sky
