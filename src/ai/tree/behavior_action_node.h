#pragma once
// BehaviorActionNode: the base of leaf nodes, the ones that act. It adds nothing.
#include "ai/tree/behavior_node.h"

namespace sky {

class BehaviorActionNode : public BehaviorNode {};

}  // namespace sky
