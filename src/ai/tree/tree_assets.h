#pragma once
// Behavior tree assets: JSON files under the assets root, each loaded once and kept for the run.
//
//   {"blackboard": {"kind": "PawnBlackboard", "isSeeTarget": false},
//    "root": {"kind": "BehaviorRootNode",
//             "child": {"kind": "BehaviorSequenceNode", "nodeName": "Patrol",
//                       "children": [{"kind": "BehaviorWaitNode", "duration": 2}]}}}
//
// A node is {"kind": registered node kind, optional "guid", "nodeName", "position": [x, y],
// its parameters, and "child" (decorators and the root) or "children" (composites, at least
// one)}. "blackboard" is optional: {"kind": registered blackboard kind, its field values}, or
// left out (null is refused, as is null for the root, a child or the list of children).
// Anything the loader cannot use is a DataError naming the file and the JSON pointer of the
// bad value; nothing of a failed file is kept. Besides the shape, the loader refuses nodes
// nested deeper than level files may nest objects, negative durations and radii, and (in a
// tree with a blackboard) a node whose key is not one of the blackboard's keys of the kind the
// node reads: such a tree would fail at every tick.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ai/tree/behavior_tree.h"

namespace sky {

class TreeAssets {
public:
    static TreeAssets& Get();

    // The tree of an asset path inside root, loaded on first use.
    std::shared_ptr<BehaviorTree> Load(const std::filesystem::path& root, std::string_view path);
    // Builds a tree from JSON without keeping it; label names it in errors.
    [[nodiscard]] static std::shared_ptr<BehaviorTree> Parse(const nlohmann::json& value,
                                                             const std::string& label);
    void Clear() { cache_.clear(); }

private:
    std::map<std::string, std::shared_ptr<BehaviorTree>, std::less<>> cache_;
};

}  // namespace sky
