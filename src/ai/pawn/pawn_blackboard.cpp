#include "ai/pawn/pawn_blackboard.h"

#include "ai/blackboard/blackboard_kind.h"

namespace sky {}  // namespace sky
