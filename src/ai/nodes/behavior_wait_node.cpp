/*
 * Draws the wait length at the start and compares it with elapsed game time on each tick.
 */
#include "ai/nodes/behavior_wait_node.h"

#include <algorithm>

#include "ai/tree/node_kind.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace sky {
void BehaviorWaitNode::OnStart() {
    startTime = Time::time();
    const float drawn = std::max(duration, 0.0f) + Random::Range(-randomRange, randomRange);
    // With duration 1, a random part of -1.5 gives -0.5, which becomes 0.
    realDuration = std::max(drawn, 0.0f);
}

BehaviorNode::State BehaviorWaitNode::OnUpdate() {
    const double elapsed = Time::time() - startTime;
    return static_cast<double>(realDuration) < elapsed ? State::Success : State::Running;
}

}  // namespace sky
