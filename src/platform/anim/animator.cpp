/*
 * Runs a state machine over shared controller data and writes the resulting local transforms.
 * Parameter setters and Play only store a value or a request; Advance consumes them, moving the
 * clocks, trying transitions, then sampling and writing the pose. Parameter access, Play and
 * Advance go through EnsureController, which loads the controller lazily and fills values_, so
 * parameters can be set before the first advance. Everything goes by index: values_ runs parallel
 * to the controller's parameters, and bindings_, pose_ and blendPose_ to its channels. EnterState
 * and ApplyPendingPlay call each other, sharing one entry count per advance that bounds the
 * recursion.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "platform/anim/animator_state_listener.h"
#include "platform/anim/animator_system.h"
#include "platform/anim/controller_loader.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/vector_math.h"
#include "platform/data/type_registry.h"
#include "platform/scene/game_object.h"
#include "platform/scene/guarded_call.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace sky {

void FieldTraits<AnimatorControllerPath>::Read(const nlohmann::json& value,
                                               AnimatorControllerPath& out, ReadContext& context) {
    // Read into a plain string first, so that out changes only once the controller has been tried.
    // An empty path skips the load and is stored as it is.
    std::string path;
    FieldTraits<std::string>::Read(value, path, context);
    if (!path.empty()) {
        try {
            LoadAnimatorController(path);
        } catch (const DataError& error) {
            context.Fail(std::string("bad animator controller: ") + error.what());
        }
    }
    out = path;
}

namespace {

// Returned by reference where there is no state to name, so it has to outlive the call.
const std::string kNoName;

Vector4 PackRotation(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
// The constructor takes w first while the packed form keeps it last; both helpers must agree on
// that order.
Quaternion UnpackRotation(const Vector4& v) {
    return Quaternion(v.w, v.x, v.y, v.z);
}

Vector4 Rest(const Transform& transform, AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::LocalPosition:
            return Vector4(transform.localPosition(), 0.0f);
        case AnimatedProperty::LocalRotation:
            return PackRotation(transform.localRotation());
        case AnimatedProperty::LocalScale:
            return Vector4(transform.localScale(), 0.0f);
    }
    return Vector4(0.0f);
}

// Walks from the component's own type up through its bases, so a hook naming a base type also
// matches derived components.
bool HasHookName(const TypeInfo* type, const std::vector<std::string>& hooks) {
    for (; type != nullptr; type = type->base()) {
        if (std::find(hooks.begin(), hooks.end(), type->name) != hooks.end()) {
            return true;
        }
    }
    return false;
}

}  // namespace

void Animator::OnEnable() {
    world()->System<AnimatorSystem>().Add(*this);
}

void Animator::OnDisable() {
    // The world may already be gone here, in which case there is no list left to leave.
    if (World* host = world()) {
        host->System<AnimatorSystem>().Remove(*this);
    }
}

// Has three outcomes: true with data_ and values_ ready, an exception on the first failed load,
// and false on later calls. It is const, with mutable members behind it, so that getters can
// trigger the load too.
bool Animator::EnsureController() const {
    if (data_ != nullptr) {
        return true;
    }
    if (loadFailed_) {
        return false;
    }
    try {
        if (controller.empty()) {
            throw MissingReferenceError("the animator of " + gameObject().Path() +
                                        " has no controller");
        }
        // Only the address is kept, so the loaded controller must outlive this animator.
        data_ = &LoadAnimatorController(controller);
    } catch (const DataError& error) {
        // Authored controllers are loaded (and refused) with their level; a path set at run
        // time that cannot be used stops this animator only, not the game.
        loadFailed_ = true;
        throw MissingReferenceError("the controller of the animator of " + gameObject().Path() +
                                    ": " + error.what());
    } catch (...) {
        // Reported once by whoever called first; later calls see no controller.
        loadFailed_ = true;
        throw;
    }
    // Rebuilt in parameter order, because a parameter's index is also its slot in values_.
    values_.clear();
    for (const AnimatorParameter& parameter : data_->parameters) {
        values_.push_back(parameter.defaultValue);
    }
    return true;
}

const AnimatorController& Animator::runtimeController() const {
    if (!EnsureController()) {
        throw MissingReferenceError("the animator of " + gameObject().Path() +
                                    " has no usable controller");
    }
    return *data_;
}

// Besides replacing the data, this drops every index into the old controller (current, next and
// pending state) and clears a former load failure. With entered_ and bound_ false, the next
// Advance binds the new channels and enters a first state, hooks included.
void Animator::SetController(const AnimatorController& controllerData) {
    data_ = &controllerData;
    loadFailed_ = false;
    values_.clear();
    for (const AnimatorParameter& parameter : data_->parameters) {
        values_.push_back(parameter.defaultValue);
    }
    current_ = data_->defaultState;
    currentTime_ = 0.0f;
    next_ = -1;
    pendingPlay_ = -1;
    entered_ = false;
    bound_ = false;
}

void Animator::Warn(std::string_view what, std::string_view name) const {
    // Looked up before inserting, so that a bad name set every frame allocates nothing.
    if (data_->warned.find(name) == data_->warned.end()) {
        // The set belongs to the shared controller, so one animator's warning also silences the
        // others that use it. The name alone is the key, whatever the message was.
        data_->warned.emplace(name);
        Log::Warning("Animator of " + gameObject().Path() + " (" + data_->file +
                     "): " + std::string(what) + " \"" + std::string(name) + "\"");
    }
}

// The returned pointer goes into values_ and is good only until that vector is rebuilt, so callers
// use it at once and don't store it. Null means there is no usable controller, no such name, or a
// different kind.
ParameterValue* Animator::Parameter(std::string_view name, ParameterKind kind) const {
    if (!EnsureController()) {
        return nullptr;
    }
    const int index = data_->FindParameter(name);
    if (index == AnimatorController::kNotFound) {
        Warn("no parameter", name);
        return nullptr;
    }
    if (data_->parameters[static_cast<std::size_t>(index)].kind != kind) {
        Warn("parameter of another kind", name);
        return nullptr;
    }
    return &values_[static_cast<std::size_t>(index)];
}

void Animator::SetBool(std::string_view name, bool value) {
    if (ParameterValue* slot = Parameter(name, ParameterKind::Bool)) {
        slot->flag = value;
    }
}

bool Animator::GetBool(std::string_view name) const {
    const ParameterValue* slot = Parameter(name, ParameterKind::Bool);
    return slot != nullptr && slot->flag;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (ParameterValue* slot = Parameter(name, ParameterKind::Float)) {
        slot->number = value;
    }
}

float Animator::GetFloat(std::string_view name) const {
    const ParameterValue* slot = Parameter(name, ParameterKind::Float);
    return slot != nullptr ? slot->number : 0.0f;
}

void Animator::SetInt(std::string_view name, int value) {
    if (ParameterValue* slot = Parameter(name, ParameterKind::Int)) {
        slot->integer = value;
    }
}

int Animator::GetInt(std::string_view name) const {
    const ParameterValue* slot = Parameter(name, ParameterKind::Int);
    return slot != nullptr ? slot->integer : 0;
}

void Animator::SetTrigger(std::string_view name) {
    if (ParameterValue* slot = Parameter(name, ParameterKind::Trigger)) {
        slot->flag = true;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (ParameterValue* slot = Parameter(name, ParameterKind::Trigger)) {
        slot->flag = false;
    }
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const ParameterValue* slot = Parameter(name, ParameterKind::Trigger);
    return slot != nullptr && slot->flag;
}

void Animator::Play(std::string_view state) {
    if (!EnsureController()) {
        return;
    }
    const int index = data_->FindState(state);
    if (index == AnimatorController::kNotFound) {
        Warn("no state", state);
        return;
    }
    // A single slot: a second Play before the next advance replaces the first.
    pendingPlay_ = index;
}

bool Animator::HasState(std::string_view state) const {
    return EnsureController() && data_->FindState(state) != AnimatorController::kNotFound;
}

const std::string& Animator::currentStateName() const {
    if (!EnsureController()) {
        return kNoName;
    }
    // Until the first entry current_ has not been set from the controller's default, so the
    // default is read directly.
    const int state = entered_ ? current_ : data_->defaultState;
    return data_->states[static_cast<std::size_t>(state)].name;
}

bool Animator::IsInState(std::string_view state) const {
    return currentStateName() == state;
}

float Animator::currentStateNormalizedTime() const {
    if (!EnsureController() || !entered_) {
        return 0.0f;
    }
    const float length = data_->StateLength(current_);
    // currentTime_ is not wrapped for loops, so the result keeps counting: 5 seconds into a 2
    // second clip gives 2.5.
    return length > 0.0f ? currentTime_ / length : 0.0f;
}

const std::string& Animator::nextStateName() const {
    // Does not load the controller: without one there cannot be a blend.
    if (next_ < 0 || data_ == nullptr) {
        return kNoName;
    }
    return data_->states[static_cast<std::size_t>(next_)].name;
}

void Animator::Rebind() {
    // Only marks the bindings as stale. The rest pose is taken at the next Advance, from the local
    // values as they stand then.
    bound_ = false;
}

// Must run before the first pose is written, since the rest values are read from the transforms
// the animator then overwrites.
void Animator::Bind() {
    const std::size_t count = data_->channels.size();
    bindings_.assign(count, Binding{});
    pose_.assign(count, Vector4(0.0f));
    blendPose_.assign(count, Vector4(0.0f));
    for (std::size_t i = 0; i < count; ++i) {
        const AnimatedChannel& channel = data_->channels[i];
        GameObject* object = channel.path.empty() ? &gameObject() : gameObject().Find(channel.path);
        Binding& binding = bindings_[i];
        // Set even when the object is not found: the binding keeps its place so that channel
        // indices still line up, and Sample reads the property of every keyed channel.
        binding.property = channel.property;
        if (object != nullptr) {
            binding.target = &object->transform();
            binding.rest = Rest(object->transform(), channel.property);
        }
    }
    bound_ = true;
}

float Animator::StateSpeed(int state) const {
    return data_->states[static_cast<std::size_t>(state)].speed;
}

void Animator::Advance(float deltaTime) {
    if (!EnsureController()) {
        return;
    }
    if (!bound_) {
        Bind();
    }
    // Counts the state entries of this advance and is passed by reference through the whole chain
    // of entries.
    int entries = 0;
    if (!entered_) {
        entered_ = true;
        // A Play requested before the first advance takes the place of the default state, whose
        // hooks then do not run.
        const int first = pendingPlay_ >= 0 ? pendingPlay_ : data_->defaultState;
        pendingPlay_ = -1;
        EnterState(first, 0.0f, entries);
    }
    ApplyPendingPlay(entries);

    // With deltaTime 0.1, speed 2 and a state speed of 0.5, step is 0.2: the state moves on by 0.1
    // seconds, the blend by 0.2, as state speed does not affect blends.
    const float step = deltaTime * speed;
    currentTime_ += step * StateSpeed(current_);
    if (next_ >= 0) {
        nextTime_ += step * StateSpeed(next_);
        // The absolute value lets a blend finish even when a negative speed plays the clips
        // backwards.
        blendElapsed_ += std::abs(step);
        if (blendElapsed_ >= blendDuration_) {
            current_ = next_;
            // The destination has been running since the blend began; keeping its time avoids a
            // jump back to its start.
            currentTime_ = nextTime_;
            next_ = -1;
        }
    }
    // Tested again rather than as an else, so a blend that ended just above lets the new state's
    // transitions be tried in the same advance.
    if (next_ < 0) {
        TryTransitions(entries);
    }
    WritePose();
}

void Animator::EnterState(int state, float blend, int& entries) {
    ++entries;
    // With a blend, current_ stays the state being left until Advance ends the blend. Without one
    // the switch is immediate, and any blend under way is dropped.
    if (blend > 0.0f) {
        next_ = state;
        nextTime_ = 0.0f;
        blendElapsed_ = 0.0f;
        blendDuration_ = blend;
    } else {
        current_ = state;
        currentTime_ = 0.0f;
        next_ = -1;
    }
    // The state fields are set before the hooks run, so a hook that queries the animator sees the
    // new entry. A Play it requests is picked up right after all hooks have returned.
    RunHooks(state);
    ApplyPendingPlay(entries);
}

void Animator::ApplyPendingPlay(int& entries) {
    // Entries past the cap leave the request pending for the next advance.
    if (pendingPlay_ >= 0 && entries < kMaxEntriesPerAdvance) {
        const int state = pendingPlay_;
        pendingPlay_ = -1;
        EnterState(state, 0.0f, entries);
    }
}

void Animator::RunHooks(int state) {
    const AnimatorState& entered = data_->states[static_cast<std::size_t>(state)];
    if (entered.hooks.empty()) {
        return;
    }
    GameObject& object = gameObject();
    // Index walk: a hook may add components to the object.
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component& component = object.component(i);
        auto* listener = dynamic_cast<AnimatorStateListener*>(&component);
        if (listener == nullptr || !component.isActiveAndEnabled() ||
            !HasHookName(component.type(), entered.hooks)) {
            continue;
        }
        GuardedCall(&component, "OnAnimatorStateEnter",
                    [&] { listener->OnAnimatorStateEnter(*this, entered); });
    }
}

void Animator::TryTransitions(int& entries) {
    const auto tryList = [&](const std::vector<std::uint32_t>& list) {
        for (std::uint32_t index : list) {
            const AnimatorTransition& transition = data_->transitions[index];
            // Without this check, a condition that stays true would restart the same state at
            // every advance. Transitions listed under a state itself are not held back by it.
            if (transition.from == kAnyState && transition.to == current_ &&
                !transition.canTransitionToSelf) {
                continue;
            }
            if (!ExitTimeReached(transition) || !ConditionsHold(transition)) {
                continue;
            }
            // Cleared before EnterState, so a trigger that a hook sets again during the entry
            // survives for a later transition. Triggers of transitions that did not fire stay set.
            for (const AnimatorCondition& condition : transition.conditions) {
                if (data_->parameters[condition.parameter].kind == ParameterKind::Trigger) {
                    values_[condition.parameter].flag = false;
                }
            }
            EnterState(transition.to, transition.duration, entries);
            // Stops at the first transition that fires: EnterState may have changed current_ and
            // next_, which the remaining checks would read.
            return true;
        }
        return false;
    };
    if (!tryList(data_->anyStateTransitions)) {
        tryList(data_->states[static_cast<std::size_t>(current_)].transitions);
    }
}

bool Animator::ExitTimeReached(const AnimatorTransition& transition) const {
    if (!transition.hasExitTime) {
        return true;
    }
    // A state without a clip has nothing to wait for.
    const float length = data_->StateLength(current_);
    // With a 2 second clip and an exitTime of 0.75 this holds from 1.5 seconds on, and remains
    // true afterwards, so conditions met later can still fire the transition.
    return length <= 0.0f || currentTime_ / length >= transition.exitTime;
}

bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    // All conditions must hold; a transition without any passes.
    for (const AnimatorCondition& condition : transition.conditions) {
        const ParameterValue& value = values_[condition.parameter];
        const bool isInt = data_->parameters[condition.parameter].kind == ParameterKind::Int;
        // Ints are compared as floats. For bools and triggers this number is unused, as their
        // modes read the flag.
        const float number = isInt ? static_cast<float>(value.integer) : value.number;
        bool holds = false;
        switch (condition.mode) {
            case ConditionMode::If:
                holds = value.flag;
                break;
            case ConditionMode::IfNot:
                holds = !value.flag;
                break;
            case ConditionMode::Greater:
                holds = number > condition.threshold;
                break;
            case ConditionMode::Less:
                holds = number < condition.threshold;
                break;
            case ConditionMode::Equals:
                holds = number == condition.threshold;
                break;
            case ConditionMode::NotEqual:
                holds = number != condition.threshold;
                break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

void Animator::Sample(int state, float time, std::vector<Vector4>& pose) const {
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        // Starting from the rest pose resets channels this state's clip does not key, which would
        // otherwise keep values from the state sampled before. The pose must already have one slot
        // per binding, as Bind sets it up.
        pose[i] = bindings_[i].rest;
    }
    const int clipIndex = data_->states[static_cast<std::size_t>(state)].clip;
    if (clipIndex < 0) {
        return;
    }
    const AnimationClip& clip = data_->clips[static_cast<std::size_t>(clipIndex)];
    const float local = clip.LocalTime(time);
    for (const AnimationCurve& curve : clip.curves) {
        const Vector3 value = curve.Evaluate(local);
        pose[curve.channel] = bindings_[curve.channel].property == AnimatedProperty::LocalRotation
                                  ? PackRotation(mathf::Euler(value))
                                  : Vector4(value, 0.0f);
    }
}

void Animator::WritePose() {
    Sample(current_, currentTime_, pose_);
    if (next_ >= 0) {
        Sample(next_, nextTime_, blendPose_);
        // A blend of 0.4 seconds that has run for 0.1 has weight 0.25, taking a position from x 2
        // towards x 6 to x 3. A blend started in this advance has weight 0, so the pose is still
        // that of the state being left.
        const float weight =
            blendDuration_ > 0.0f ? std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f) : 1.0f;
        for (std::size_t i = 0; i < pose_.size(); ++i) {
            if (bindings_[i].property == AnimatedProperty::LocalRotation) {
                pose_[i] = PackRotation(
                    mathf::Slerp(UnpackRotation(pose_[i]), UnpackRotation(blendPose_[i]), weight));
            } else {
                pose_[i] += (blendPose_[i] - pose_[i]) * weight;
            }
        }
    }
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        Transform* target = bindings_[i].target.Get();
        // Null when the path named no object at binding, or when the object has since been
        // destroyed.
        if (target == nullptr) {
            continue;
        }
        const Vector4& value = pose_[i];
        switch (bindings_[i].property) {
            case AnimatedProperty::LocalPosition:
                target->SetLocalPosition(Vector3(value));
                break;
            case AnimatedProperty::LocalRotation:
                target->SetLocalRotation(UnpackRotation(value));
                break;
            case AnimatedProperty::LocalScale:
                target->SetLocalScale(Vector3(value));
                break;
        }
    }
}

}  // namespace sky
