#pragma once
// Component: the base of everything attached to a scene object. Types override only the hooks
// they use; the world calls each hook through per-hook lists (see hooks.h and world.h for the
// order). Behaviour adds the enabled flag.
#include <cstdint>
#include <string>

#include "platform/scene/hooks.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace sky {

class GameObject;
class Transform;
class World;
struct TypeInfo;
class RoutineHandle;
class Routine;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    // Lifecycle hooks. Public so that the hook mask can see which ones a type overrides.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World* world() const;
    const std::string& name() const;
    bool CompareTag(const std::string& tag) const;

    // Enabled and on an object that is active in the hierarchy (OnEnable ran, OnDisable not).
    bool isActiveAndEnabled() const { return live_; }
    // Awake has run (the object has been active in a world).
    bool hasWoken() const { return awoken_; }
    // The own enabled flag; components without one are always enabled.
    bool enabledSelf() const { return enabled_; }

    template <class T>
    T* GetComponent() const;

    // Timed routines hosted by this component; they stop when its object is deactivated or
    // destroyed. Start runs the routine at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // The registered type, or null for a type that never registered itself.
    const TypeInfo* type() const { return type_; }
    std::uint32_t hookMask() const { return hookMask_; }
    bool isDestroyPending() const { return destroyPending_; }

protected:
    void SetEnabledFlag(bool enabled);

private:
    friend class World;
    friend class GameObject;
    friend struct ComponentListSlot;
    friend class RoutineScheduler;
    friend struct TypeInfo;

    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    std::uint32_t hookMask_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    // Positions in the world's hook lists (update, fixed update, late update, pending start);
    // -1 when not listed.
    std::int32_t listSlot_[4] = {-1, -1, -1, -1};
    std::int32_t routineCount_ = 0;
};

// A component with an enabled flag: a disabled behaviour gets no updates and no OnEnable.
class Behaviour : public Component {
public:
    bool enabled() const { return enabledSelf(); }
    void SetEnabled(bool enabled) { SetEnabledFlag(enabled); }
};

}  // namespace sky
