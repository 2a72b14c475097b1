#pragma once
// World: the running scene graph. It owns the root objects, runs the lifecycle and the frame
// loop, and hosts the engine systems (routines, tweens, physics) that plug into the loop.
//
// One frame (Step): fixed steps while the scaled accumulator holds one (FixedUpdate, then each
// system's FixedStep) -> pending Starts -> systems' BeforeUpdate -> Update -> systems'
// AfterUpdate (routines, then tweens) -> LateUpdate -> systems' AfterLateUpdate ->
// end-of-frame destroys -> a requested scene change.
//
// Lifecycle: Awake when an object is created active or first becomes active (a copy is built
// whole first, then woken parents before children, each Awake followed by its OnEnable);
// OnEnable at every re-enable; Start once, before the first Update, at the start of the next
// update phase; OnDisable when disabled or deactivated; OnDestroy on the way out, for
// components that woke. Components enabled during an update phase act from the next frame on.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/time.h"
#include "platform/core/types.h"
#include "platform/scene/component_list.h"
#include "platform/scene/game_object.h"
#include "platform/scene/tree_copier.h"

namespace sky {

// An engine service driven by the frame loop. Systems are called in ascending order.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual int order() const = 0;
    // After FixedUpdate of every fixed step (physics steps and reports here).
    virtual void FixedStep(float /*step*/) {}
    // After the pending Starts, before Update (UI pointer events are dispatched here).
    virtual void BeforeUpdate() {}
    // After Update (routines resume, tweens advance).
    virtual void AfterUpdate() {}
    // After LateUpdate, before the end-of-frame destroys (layout for drawing).
    virtual void AfterLateUpdate() {}
    // Before the objects of the outgoing scene are destroyed.
    virtual void OnSceneUnloading() {}
};

class World {
public:
    // A world is given how it copies trees (tree_copier.h); without one, the start-up default.
    // It has a clock of its own (time.h), fresh at its start, which Time's shortcuts read while
    // it is the current world.
    World();
    explicit World(TreeCopier copier);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of the running game; set by the newest World and restored when it is gone.
    static World* Current();

    // Objects.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Copies a tree (a template or a live object) into this world, components included:
    // authored fields are copied, run-time fields start at their defaults, and references to
    // objects inside the copied tree point at the copies. The copy is woken before return.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, const Vector3& position,
                            const Quaternion& rotation, Transform* parent = nullptr);
    // Destroy takes effect at the end of the frame; DestroyImmediate at once.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    // Destroy once seconds of game time have passed, at the end of the frame that reaches
    // them; 0 or less acts as Destroy. Nothing for an object already destroyed or on its way
    // out. Kept by DelayedDestroys (delayed_destroys.h), which defines these.
    void Destroy(GameObject* object, float seconds);
    void Destroy(Component* component, float seconds);

    std::size_t rootCount() const { return roots_.size(); }
    GameObject& root(std::size_t index) const { return *roots_[index]; }
    // The object at a path of names from a root ("Level/Canvas/StartUI").
    GameObject* Find(const std::string& path) const;

    // The first component of a type (or a subtype) on an active object, in tree order.
    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out) const;
    // Every active object with the tag, in tree order.
    void FindGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out) const;
    GameObject* FindWithTag(const std::string& tag) const;

    // The frame loop. realDelta is the unscaled frame time.
    void Step(float realDelta);
    // Whether a Step is under way (Time::frameCount() is then the frame's index).
    bool inFrame() const { return inFrame_; }

    // Scenes: named builders in build order. LoadScene destroys the objects that do not
    // survive scene changes and builds the named scene: at once when called outside a frame,
    // at the end of the frame when called during one.
    using SceneBuilder = std::function<void(World&)>;
    void RegisterScene(const std::string& name, SceneBuilder builder);
    void SetBuildOrder(std::vector<std::string> order);
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    const std::string& activeSceneName() const { return activeScene_; }
    bool HasScene(const std::string& name) const;
    // Every registered scene, in the order of registration.
    std::vector<std::string> SceneNames() const;
    // The scenes in build order.
    int sceneCount() const { return static_cast<int>(buildOrder_.size()); }
    const std::string& SceneAt(int buildIndex) const;
    int activeSceneBuildIndex() const;

    // Systems, created on first use and kept for the life of the world.
    template <class S>
    S& System();
    // The system if the world has made it already, else null (for readers of a const world).
    template <class S>
    const S* FindSystem() const;
    void AddSystem(std::unique_ptr<WorldSystem> system);

    // Reports an error caught around a hook (see ReportCallbackError in guarded_call.h).
    static void ReportHookError(const Component* component, const char* hook, const char* what);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    enum ListIndex { kUpdateList = 0, kFixedList = 1, kLateList = 2, kStartList = 3 };

    static std::size_t NextSystemType();
    template <class S>
    static std::size_t SystemType();
    WorldSystem* KnownSystem(std::size_t type) const {
        return type < systemsByType_.size() ? systemsByType_[type] : nullptr;
    }
    void RememberSystem(std::size_t type, WorldSystem* system) const;

    void AttachRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> DetachFromParent(GameObject& object);
    void Adopt(GameObject& object);
    GameObject* InstantiateTree(const GameObject& original, Transform* parent,
                                const Vector3* position, const Quaternion* rotation);
    void WakeTree(GameObject& root);
    void SleepTree(GameObject& root);
    void WakeComponent(Component& component);
    void Enable(Component& component);
    void Disable(Component& component);
    void OnComponentFlagChanged(Component& component);
    void ForgetComponent(Component& component);
    void DestroyTree(GameObject& object);
    void RunFixedSteps(float scaledDelta);
    void RunStarts();
    void FlushDestroys();
    void CompactLists();
    template <class F>
    void ForEachSystem(F&& call);
    void MergePendingSystems();
    void BuildScene(const std::string& name);
    void CollectTree(GameObject& root, bool activeOnly, std::vector<ObjectId>& out) const;
    std::vector<ObjectId>& ScratchList();
    void ReleaseScratchList();
    template <class T>
    static T* FindInTree(const GameObject& object);
    template <class T>
    static void FindAllInTree(const GameObject& object, std::vector<T*>& out);

    World* previous_ = nullptr;
    TreeCopier copier_ = nullptr;
    TimeState clock_;
    TimeState* previousClock_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> roots_;
    ComponentList updateList_{kUpdateList};
    ComponentList fixedList_{kFixedList};
    ComponentList lateList_{kLateList};
    ComponentList startList_{kStartList};
    std::vector<ObjectId> destroyQueue_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    // Systems created while the systems run join before the next phase.
    std::vector<std::unique_ptr<WorldSystem>> pendingSystems_;
    // The systems found so far, by the number each system type gets on its first lookup:
    // frequent lookups (the main camera for every gauge on screen) cost an index, not a scan.
    mutable std::vector<WorldSystem*> systemsByType_;
    int systemsRunning_ = 0;
    // Tree walks collect object ids first (hooks may change the tree); nested walks each get
    // their own list, reused from frame to frame.
    std::vector<std::vector<ObjectId>> scratch_;
    std::size_t scratchDepth_ = 0;
    float fixedAccumulator_ = 0.0f;
    bool inFrame_ = false;
    std::vector<std::pair<std::string, SceneBuilder>> scenes_;
    std::vector<std::string> buildOrder_;
    std::string activeScene_;
    std::string pendingScene_;
};

template <class T>
T* World::FindInTree(const GameObject& object) {
    if (!object.activeSelf()) {
        return nullptr;
    }
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component& component = object.component(i);
        if (auto* typed = dynamic_cast<T*>(&component)) {
            return typed;
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        if (T* found = FindInTree<T>(object.child(i))) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
void World::FindAllInTree(const GameObject& object, std::vector<T*>& out) {
    if (!object.activeSelf()) {
        return;
    }
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component& component = object.component(i);
        if (auto* typed = dynamic_cast<T*>(&component)) {
            out.push_back(typed);
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        FindAllInTree<T>(object.child(i), out);
    }
}

template <class T>
T* World::FindObjectOfType() const {
    for (const auto& root : roots_) {
        if (T* found = FindInTree<T>(*root)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out) const {
    for (const auto& root : roots_) {
        FindAllInTree<T>(*root, out);
    }
}

template <class S>
std::size_t World::SystemType() {
    static const std::size_t type = NextSystemType();
    return type;
}

template <class S>
S& World::System() {
    const std::size_t type = SystemType<S>();
    if (WorldSystem* known = KnownSystem(type)) {
        return *static_cast<S*>(known);
    }
    for (const auto* list : {&systems_, &pendingSystems_}) {
        for (const auto& system : *list) {
            if (auto* typed = dynamic_cast<S*>(system.get())) {
                RememberSystem(type, typed);
                return *typed;
            }
        }
    }
    auto created = std::make_unique<S>(*this);
    S& reference = *created;
    AddSystem(std::move(created));
    RememberSystem(type, &reference);
    return reference;
}

template <class S>
const S* World::FindSystem() const {
    const std::size_t type = SystemType<S>();
    if (const WorldSystem* known = KnownSystem(type)) {
        return static_cast<const S*>(known);
    }
    for (const auto* list : {&systems_, &pendingSystems_}) {
        for (const auto& system : *list) {
            if (auto* typed = dynamic_cast<S*>(system.get())) {
                RememberSystem(type, typed);
                return typed;
            }
        }
    }
    return nullptr;
}

}  // namespace sky
