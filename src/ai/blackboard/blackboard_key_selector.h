#pragma once
// BlackboardKeySelector: a key name saved in a node, plus the blackboard it reads, which the
// tree binds at run time (BehaviorNode::SetBlackboard). Each accessor is the blackboard's own
// with keyName; a selector that was never bound throws MissingReferenceError.
#include <string>

#include "ai/blackboard/blackboard.h"
#include "platform/data/field_traits.h"

namespace sky {

struct BlackboardKeySelector {
    std::string keyName;
    Blackboard* blackboard = nullptr;  // owned by the running tree that owns the node

    bool GetBoolValue() const { return Board().GetBoolValue(keyName); }
    const std::string& GetStringValue() const { return Board().GetStringValue(keyName); }
    std::int32_t GetIntValue() const { return Board().GetIntValue(keyName); }
    Transform* GetTransformValue() const { return Board().GetTransformValue(keyName); }
    template <class T = Object>
    T* GetObjectValue() const {
        return Board().GetObjectValue<T>(keyName);
    }

    void SetBoolValue(bool value) const { Board().SetBoolValue(keyName, value); }
    void SetStringValue(std::string value) const {
        Board().SetStringValue(keyName, std::move(value));
    }
    void SetIntValue(std::int32_t value) const { Board().SetIntValue(keyName, value); }
    void SetTransformValue(Transform* value) const { Board().SetTransformValue(keyName, value); }
    void SetObjectValue(Object* value) const { Board().SetObjectValue(keyName, value); }

private:
    Blackboard& Board() const {
        if (blackboard == nullptr) {
            throw MissingReferenceError("key selector \"" + keyName + "\" has no blackboard");
        }
        return *blackboard;
    }
};

// In data: the key name, as a string or {"keyName": "..."}.
template <>
struct FieldTraits<BlackboardKeySelector> {
    static constexpr FieldKind kKind = FieldKind::Record;
    static void Remap(BlackboardKeySelector&, const RemapTable&) {}
    static void Read(const nlohmann::json& value, BlackboardKeySelector& out,
                     ReadContext& context) {
        if (value.is_object() && value.size() == 1 && value.contains("keyName")) {
            context.Enter("keyName");
            FieldTraits<std::string>::Read(value["keyName"], out.keyName, context);
            context.Leave();
            return;
        }
        if (!value.is_string()) {
            context.Fail("expected a key name or {\"keyName\": ...}");
        }
        out.keyName = value.get<std::string>();
    }
    static nlohmann::json Write(const BlackboardKeySelector& value) {
        return {{"keyName", value.keyName}};
    }
};

}  // namespace sky
