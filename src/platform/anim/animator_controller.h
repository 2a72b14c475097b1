#pragma once
// AnimatorController: the immutable description of an animation state machine, shared by every
// animator that uses it. Parameters (bool, trigger, float, int) drive transitions between
// states; each state plays one clip (or none: the rest pose). Channels are the distinct
// (path, property) pairs that any clip keys; an animator binds each channel once.
//
// Transitions are tried in file order: the "Any" transitions first, then those leaving the
// current state. One whose conditions all hold (and whose exit time has come, if it has one)
// starts a blend of `duration` seconds into its destination; the triggers among its conditions
// are consumed.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"

namespace sky {

enum class ParameterKind : std::uint8_t { Bool, Trigger, Float, Int };

// A parameter value; only the member of the parameter's kind is used (triggers use flag).
struct ParameterValue {
    float number = 0.0f;
    int integer = 0;
    bool flag = false;
};

struct AnimatorParameter {
    std::string name;
    ParameterKind kind = ParameterKind::Bool;
    ParameterValue defaultValue;
};

enum class ConditionMode : std::uint8_t {
    If,        // bool true, or trigger set
    IfNot,     // bool false
    Greater,   // float or int above threshold
    Less,      // float or int below threshold
    Equals,    // int equal to threshold
    NotEqual,  // int different from threshold
};

struct AnimatorCondition {
    std::uint32_t parameter = 0;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

inline constexpr int kAnyState = -1;

struct AnimatorTransition {
    int from = kAnyState;  // a state index, or kAnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    float duration = 0.0f;  // blend seconds (scaled by the animator's speed)
    // With an exit time the transition waits until the source state's normalized time (plays
    // of its clip since entry, loops counted) has reached exitTime.
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // An "Any" transition may restart the state it leads to only when this is set.
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    int clip = -1;  // index into clips, or -1 for the rest pose
    float speed = 1.0f;
    // Type names of the components (of the animator's object) whose state-enter hook runs
    // when this state is entered.
    std::vector<std::string> hooks;
    std::vector<std::uint32_t> transitions;  // indices of the transitions leaving this state
};

struct AnimatedChannel {
    std::string path;  // from the animator's object; empty for the object itself
    AnimatedProperty property = AnimatedProperty::LocalPosition;
};

struct AnimatorController {
    static constexpr int kNotFound = -1;

    std::string file;  // where it came from, for messages
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<std::uint32_t> anyStateTransitions;
    std::vector<AnimatedChannel> channels;
    int defaultState = 0;
    // Names animators have already warned about, so that a bad name set every frame is
    // reported once per controller.
    mutable std::set<std::string, std::less<>> warned;

    [[nodiscard]] int FindState(std::string_view name) const;
    [[nodiscard]] int FindParameter(std::string_view name) const;
    [[nodiscard]] int FindClip(std::string_view name) const;
    // Seconds of one play of the state's clip; 0 for a state without a clip.
    [[nodiscard]] float StateLength(int state) const;
};

}  // namespace sky
