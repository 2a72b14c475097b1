#include "ai/tree/behavior_action_node.h"

#include "ai/tree/node_kind.h"

namespace sky {}  // namespace sky
