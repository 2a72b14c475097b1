#pragma once
// PawnBlackboard: the example pawn's memory. After setup it holds the bool key isSeeTarget
// (the pawn has a target), the transform key target (the current target) and, from the base,
// the transform key owner.
#include "ai/blackboard/blackboard.h"

namespace sky {

class PawnBlackboard : public Blackboard {
public:
    bool isSeeTarget = false;
    Ref<Transform> target;
};

}  // namespace sky
