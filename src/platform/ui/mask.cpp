#include "platform/ui/mask.h"

#include "platform/data/type_registry.h"

namespace sky {}  // namespace sky
