#pragma once
// A component field holding a behavior tree asset. In data: its asset path ("trees/pawn.json"),
// loaded through the tree assets (tree_assets.h) of the assets root being read.
#include <memory>

#include "ai/tree/behavior_tree.h"
#include "platform/data/field_traits.h"

namespace sky {

template <>
struct FieldTraits<std::shared_ptr<BehaviorTree>> {
    static constexpr FieldKind kKind = FieldKind::Other;
    static void Remap(std::shared_ptr<BehaviorTree>&, const RemapTable&) {}
    static void Read(const nlohmann::json& value, std::shared_ptr<BehaviorTree>& out,
                     ReadContext& context);
    static nlohmann::json Write(const std::shared_ptr<BehaviorTree>& value);
};

}  // namespace sky
