/*
 * Runs the start, update and stop cycle of a node and uses its registered kind to clone it and
 * bind its key selectors. Update and ForceOwnState share state and isStarted, and both call OnStop
 * when the state is a finished one. Clone and SetBlackboard walk the kind's fields from the node's
 * own level up through its bases.
 */
#include "ai/tree/behavior_node.h"

#include <typeindex>

#include "ai/tree/node_kind.h"
#include "platform/core/errors.h"

namespace sky {
BehaviorNode::State BehaviorNode::Update() {
    if (!isStarted) {
        OnStart();
        // Set after OnStart returns, so an OnStart that throws is run again on the next tick.
        isStarted = true;
    }
    state = OnUpdate();
    // A node that finishes on its first tick goes through OnStart, OnUpdate and OnStop in one
    // call.
    if (IsFinished(state)) {
        OnStop();
        isStarted = false;
    }
    return state;
}

void BehaviorNode::UpdateState(State newState) {
    ForceOwnState(newState);
}

void BehaviorNode::ForceOwnState(State newState) {
    state = newState;
    if (IsFinished(newState)) {
        // isStarted is not consulted, so an OnStop override must cope with having had no OnStart
        // before it.
        OnStop();
        isStarted = false;
    }
}

std::unique_ptr<BehaviorNode> BehaviorNode::Clone() const {
    const NodeKind& own = kind();
    if (own.IsAbstract()) {
        throw InvalidCastError("node kind " + own.name + " is abstract");
    }
    std::unique_ptr<BehaviorNode> copy = own.New<BehaviorNode>();
    copy->state = state;
    copy->isStarted = isStarted;
    copy->guid = guid;
    copy->position = position;
    copy->blackboard = blackboard;
    copy->nodeName = nodeName;
    for (const NodeKind* level = &own; level != nullptr; level = level->base()) {
        for (const auto& field : level->fields) {
            // A field belongs to the class that declared it, so both nodes are cast to that level
            // before the copy.
            field->Copy(level->castConst(static_cast<const BehaviorNode*>(this)),
                        level->cast(copy.get()));
        }
    }
    return copy;
}

void BehaviorNode::SetBlackboard(Blackboard* setBlackboard) {
    blackboard = setBlackboard;
    for (const NodeKind* level = &kind(); level != nullptr; level = level->base()) {
        for (const auto& field : level->fields) {
            if (SelectedKeyKind(*field) != BlackboardKeyKind::None) {
                SelectorOf(*level, *field, *this).blackboard = setBlackboard;
            }
        }
    }
}

const NodeKind& BehaviorNode::kind() const {
    // typeid on the dereferenced object gives the dynamic class, so a derived class needs its own
    // declaration even if its base has one.
    const NodeKind* found = TypeRegistry::Get().Find(std::type_index(typeid(*this)));
    if (found == nullptr) {
        throw MissingKeyError(std::string("node kind ") + typeid(*this).name() +
                              " was never declared");
    }
    return *found;
}

const char* ToString(BehaviorNode::State state) {
    switch (state) {
        case BehaviorNode::State::Running:
            return "Running";
        case BehaviorNode::State::Failure:
            return "Failure";
        case BehaviorNode::State::Success:
            return "Success";
    }
    return "?";
}

}  // namespace sky
