#pragma once
// BehaviorWaitNode ("Wait"): succeeds once more than its drawn duration of game time has passed
// since it started. Each start draws duration + a uniform value in [-randomRange, randomRange]
// (at least 0). It follows the game clock, so it stands still while game time is stopped.
#include "ai/tree/behavior_action_node.h"

namespace sky {

class BehaviorWaitNode : public BehaviorActionNode {
public:
    float duration = 1.0f;  // seconds; values below 0 count as 0
    float randomRange = 0.0f;

    float realDuration = 0.0f;
    double startTime = 0.0;  // game time at the start, kept in double as the clock is

    std::string_view NodeName() const override { return "Wait"; }

protected:
    void OnStart() override;
    State OnUpdate() override;
};

}  // namespace sky
