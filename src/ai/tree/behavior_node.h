#pragma once
// BehaviorNode: the base of every node of a behavior tree. The node owns its tick (Update) and
// kinds fill in OnStart / OnUpdate / OnStop:
//
//   not started --Update: OnStart, OnUpdate--> Running ... --OnUpdate gives Failure or
//   Success: OnStop--> finished (not started); the next Update starts it afresh.
//
// UpdateState forces a state from outside; forcing a finished state stops the node (and, for
// structural nodes, their whole subtree), whether it was running or not.
//
// Nodes are data: a kind registers its parameters (node_kind.h), which Clone copies; working
// fields start at their initial values in every clone.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/types.h"

namespace sky {

class Blackboard;
struct TypeInfo;
using NodeKind = TypeInfo;  // a registered type of the node category (node_kind.h)

class BehaviorNode {
public:
    enum class State { Running = 0, Failure = 1, Success = 2 };

    BehaviorNode() = default;
    virtual ~BehaviorNode() = default;
    BehaviorNode(const BehaviorNode&) = delete;
    BehaviorNode& operator=(const BehaviorNode&) = delete;

    State state = State::Running;      // last state reported or forced
    bool isStarted = false;            // between OnStart and OnStop
    std::string guid;                  // the tree-editing tool's identity of the node
    Vector2 position{0.0f};            // the tree-editing tool's place of the node
    Blackboard* blackboard = nullptr;  // owned by the running tree
    std::string nodeName;              // the tree-editing tool's name field

    virtual std::string_view NodeName() const { return {}; }
    virtual void UpdateState(State newState);
    // A new node of the same kind: base fields and parameters copied, working fields fresh.
    [[nodiscard]] virtual std::unique_ptr<BehaviorNode> Clone() const;

    // One tick.
    State Update();
    // Sets the node's blackboard, then binds its key selectors (own kind's first).
    void SetBlackboard(Blackboard* setBlackboard);

    // The registered kind; MissingKeyError for a node class that was never registered.
    const NodeKind& kind() const;

    static bool IsFinished(State value) { return value != State::Running; }

protected:
    virtual State OnUpdate() { return State::Success; }
    virtual void OnStart() {}
    virtual void OnStop() {}

    // The base steps of UpdateState, for kinds that add their own.
    void ForceOwnState(State newState);
};

const char* ToString(BehaviorNode::State state);

}  // namespace sky
