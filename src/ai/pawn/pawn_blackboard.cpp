#include "ai/pawn/pawn_blackboard.h"

#include "ai/blackboard/blackboard_kind.h"

namespace sky {
namespace {

const auto kDeclared = DeclareBlackboard<PawnBlackboard>("PawnBlackboard")
                           .Field("isSeeTarget", &PawnBlackboard::isSeeTarget)
                           .Field("target", &PawnBlackboard::target);

}  // namespace
}  // namespace sky
