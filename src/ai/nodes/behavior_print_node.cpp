/*
 * Logs in OnStart, so further ticks of a run write nothing.
 */
#include "ai/nodes/behavior_print_node.h"

#include "ai/tree/node_kind.h"
#include "platform/core/log.h"

namespace sky {
void BehaviorPrintNode::OnStart() {
    Log::Info(printText);
}

}  // namespace sky
