#include "ui/tutorial_info.h"

#include "platform/data/field_traits.h"
#include "platform/data/type_registry.h"

namespace sky {}  // namespace sky
