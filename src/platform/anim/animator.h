#pragma once
// Animator: plays an animator controller (animator_controller.h) on the objects below its own.
// The AnimatorSystem advances every enabled animator once a frame after Update, the routines
// and the tweens, so parameters set in Update count in the same frame and LateUpdate sees the
// animated pose. A disabled animator, or one on an inactive object, does not advance and leaves
// the pose as it is; enabled again it carries on from its state.
//
// One advance: a pending Play is applied; the playing state (and, during a blend, the
// destination) moves on by the frame time times `speed` times the state's speed; a finished
// blend ends; with no blend under way the transitions are tried; then the pose is written.
// Every channel of the controller is written every time: from the playing clip where it keys
// it, else from the rest pose (the local values found when the animator bound its channels on
// its first advance). Paths that name no object are skipped.
//
// Entering a state (the default state on the first advance, a transition's destination when its
// blend starts, a Play) runs the state's hooks once (animator_state_listener.h). Play switches at
// once, without a blend, at the next advance; a hook's Play is applied right after the hooks of
// the same advance, up to kMaxEntriesPerAdvance entries, so hooks that keep redirecting cannot
// hang a frame.
//
// Parameters go by name. An unknown name, or a parameter of another kind, is reported once per
// controller and name as a warning and otherwise ignored; getters then read false or 0. A
// trigger stays set until a transition that tests it fires (or ResetTrigger).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/types.h"
#include "platform/data/field_traits.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sky {

// The asset path of a controller. As a field of level data it is loaded while the level is
// read, so a missing or broken controller stops the load with its place named.
struct AnimatorControllerPath : std::string {
    using std::string::string;
    using std::string::operator=;
};

template <>
struct FieldTraits<AnimatorControllerPath> {
    static constexpr FieldKind kKind = FieldKind::String;
    static void Remap(AnimatorControllerPath&, const RemapTable&) {}
    static void Read(const nlohmann::json& value, AnimatorControllerPath& out,
                     ReadContext& context);
    static nlohmann::json Write(const AnimatorControllerPath& value) {
        return static_cast<const std::string&>(value);
    }
};

class Animator final : public Behaviour {
public:
    static constexpr int kMaxEntriesPerAdvance = 8;

    // Authored: the controller's asset path ("anim/soldier.json") and the playback speed.
    AnimatorControllerPath controller;
    float speed = 1.0f;

    void OnEnable() override;
    void OnDisable() override;

    // The controller in use, read from `controller` on first use (DataError if it is bad).
    const AnimatorController& runtimeController() const;
    // Uses a controller made in code (kept alive by the caller) instead of the asset; starts
    // over from its default state.
    void SetController(const AnimatorController& controller);

    void SetBool(std::string_view name, bool value);
    [[nodiscard]] bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    [[nodiscard]] float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int value);
    [[nodiscard]] int GetInt(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    [[nodiscard]] bool IsTriggerSet(std::string_view name) const;

    // Switches to the named state at the next advance; an unknown name is warned about once.
    void Play(std::string_view state);
    [[nodiscard]] bool HasState(std::string_view state) const;

    // The state that plays (during a blend: the one being left); before the first advance,
    // the state the animator will start in.
    [[nodiscard]] const std::string& currentStateName() const;
    [[nodiscard]] bool IsInState(std::string_view state) const;
    // Plays of the current state's clip since it was entered (0 for a state without a clip).
    [[nodiscard]] float currentStateNormalizedTime() const;
    [[nodiscard]] bool IsInTransition() const { return next_ >= 0; }
    // The destination of the blend under way; empty when there is none.
    [[nodiscard]] const std::string& nextStateName() const;

    // One frame of deltaTime seconds (the AnimatorSystem passes the scaled frame time).
    void Advance(float deltaTime);
    // Finds the animated objects again and takes their present local values as the rest pose.
    void Rebind();

private:
    friend class AnimatorSystem;

    struct Binding {
        Ref<Transform> target;
        AnimatedProperty property = AnimatedProperty::LocalPosition;
        Vector4 rest{0.0f};  // position or scale in xyz, or a rotation as (x, y, z, w)
    };

    bool EnsureController() const;
    ParameterValue* Parameter(std::string_view name, ParameterKind kind) const;
    void Warn(std::string_view what, std::string_view name) const;
    void Bind();
    void EnterState(int state, float blend, int& entries);
    void ApplyPendingPlay(int& entries);
    void RunHooks(int state);
    void TryTransitions(int& entries);
    bool ConditionsHold(const AnimatorTransition& transition) const;
    bool ExitTimeReached(const AnimatorTransition& transition) const;
    void Sample(int state, float time, std::vector<Vector4>& pose) const;
    void WritePose();
    float StateSpeed(int state) const;

    mutable const AnimatorController* data_ = nullptr;
    mutable std::vector<ParameterValue> values_;
    mutable bool loadFailed_ = false;
    int current_ = 0;
    float currentTime_ = 0.0f;
    int next_ = -1;  // destination of the blend under way, or -1
    float nextTime_ = 0.0f;
    float blendElapsed_ = 0.0f;
    float blendDuration_ = 0.0f;
    int pendingPlay_ = -1;
    bool entered_ = false;  // the first state was entered
    bool bound_ = false;
    std::vector<Binding> bindings_;  // one per controller channel
    std::vector<Vector4> pose_;
    std::vector<Vector4> blendPose_;
    std::int32_t systemSlot_ = -1;  // position in the AnimatorSystem's list
};

}  // namespace sky
