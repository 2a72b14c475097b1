/*
 * Runs a scene's objects through their life: waking, starting, per-frame hooks, sleeping and
 * destruction. The world owns the root objects, and each object owns its children. Components with
 * per-frame hooks are kept in lists that Enable and Disable maintain and Step runs in a fixed
 * order, with systems called between the passes. Hooks may change nearly anything, so trees are
 * walked by id and looked up again after calls, while queued destroys, new systems and scene loads
 * wait for a point where no pass is running.
 */
#include "platform/scene/world.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/core/assert.h"
#include "platform/core/errors.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/scene/guarded_call.h"
#include "platform/scene/tree_copier.h"

namespace sky {
namespace {

// Returns a reference so that the constructor and destructor can replace the pointer. Worlds nest
// like a stack: each remembers the one before it and puts it back, so they must be destroyed
// newest first.
World*& CurrentWorld() {
    static World* current = nullptr;
    return current;
}

// Calls one hook on every component of a list. Components added while the list runs wait
// for the next pass. The hook is a template argument so that the call is a plain virtual call.
template <void (Component::*Hook)()>
void RunList(ComponentList& list, const char* name) {
    const ComponentList::Pass pass(list);
    const std::size_t count = list.size();
    // The count is taken once, before the first hook, while the entry is read afresh each turn
    // because an earlier hook may have emptied it.
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = list.at(i);
        if (component == nullptr) {
            continue;
        }
        GuardedCall(component, name, [component] { (component->*Hook)(); });
    }
}

}  // namespace

World::World() : World(InstalledTreeCopier()) {}

World::World(TreeCopier copier) : previous_(CurrentWorld()), copier_(copier) {
    CurrentWorld() = this;
    // Time reads this world's clock from here on; the clock used before is kept for the destructor
    // to restore.
    previousClock_ = Time::Use(&clock_);
}

World::~World() {
    // Tear down without lifecycle calls: systems first (they may hold handles into objects),
    // then the objects.
    for (auto& system : systems_) {
        system->OnSceneUnloading();
    }
    // The objects go while the systems still exist. The type index is emptied before the systems
    // it points to are freed.
    roots_.clear();
    systemsByType_.clear();
    systems_.clear();
    CurrentWorld() = previous_;
    Time::Use(previousClock_);
    if (previousClock_ == nullptr) {
        // With no world left, the shortcuts go on reading where the last one stopped.
        Time::State() = clock_;
    }
}

World* World::Current() {
    return CurrentWorld();
}

void World::ReportHookError(const Component* component, const char* hook, const char* what) {
    ReportCallbackError(component, hook, what);
}

// ---- objects ----

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    if (parent != nullptr) {
        if (parent->world() != this) {
            throw InvalidCastError("parent belongs to another world");
        }
        return parent->gameObject().CreateChild(std::move(name));
    }
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name), this));
    // The bare pointer is kept because AttachRoot takes ownership. Waking comes after attaching,
    // so an Awake hook can already find its object among the roots.
    GameObject* raw = object.get();
    AttachRoot(std::move(object));
    WakeTree(*raw);
    return raw;
}

void World::AttachRoot(std::unique_ptr<GameObject> object) {
    object->parent_ = nullptr;
    object->transform().MarkWorldStale();
    // New roots go last, so roots_ stays in order of attachment; BuildScene relies on that order
    // when it unloads backwards.
    roots_.push_back(std::move(object));
}

std::unique_ptr<GameObject> World::DetachFromParent(GameObject& object) {
    // An object without a parent is looked for among the roots. The caller receives ownership:
    // SetParent hands it to another list, while DestroyImmediate lets it go and so frees the tree.
    auto& siblings = object.parent_ != nullptr ? object.parent_->children_ : roots_;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [&](const auto& sibling) { return sibling.get() == &object; });
    SKY_ASSERT(it != siblings.end(), "an object is missing from its parent's children");
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    object.parent_ = nullptr;
    object.transform().MarkWorldStale();
    return owned;
}

GameObject* World::Find(const std::string& path) const {
    // For "a/b/c" the root is "a" and the rest, "b/c", is looked up below it. The first root with
    // that name decides the result, so a later root of the same name is not tried when the rest is
    // missing.
    const std::size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->name() == rootName) {
            return slash == std::string::npos ? root.get() : root->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

void World::FindGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out) const {
    std::vector<GameObject*> stack;
    // Roots are pushed in reverse so that the first one is popped first. Children are pushed the
    // same way below, which gives parent before children and siblings in list order.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
        stack.push_back(it->get());
    }
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        // Skipping here leaves out the whole subtree, since the children of an inactive object are
        // never pushed.
        if (!object->activeSelf()) {
            continue;
        }
        if (object->CompareTag(tag)) {
            out.push_back(object);
        }
        for (std::size_t i = object->childCount(); i-- > 0;) {
            stack.push_back(&object->child(i));
        }
    }
}

GameObject* World::FindWithTag(const std::string& tag) const {
    // Gathers every match and returns the first in tree order, so the cost is a walk over all
    // active objects even when an early one matches.
    std::vector<GameObject*> found;
    FindGameObjectsWithTag(tag, found);
    return found.empty() ? nullptr : found.front();
}

// ---- lifecycle ----

std::vector<ObjectId>& World::ScratchList() {
    // Lists are lent in stack order and the first scratchDepth_ of them are in use. If an Awake
    // hook creates an object while list 0 is being walked, the nested WakeTree takes list 1. Each
    // call needs a matching ReleaseScratchList.
    if (scratchDepth_ == scratch_.size()) {
        scratch_.emplace_back();
    }
    std::vector<ObjectId>& list = scratch_[scratchDepth_++];
    list.clear();
    return list;
}

void World::ReleaseScratchList() {
    --scratchDepth_;
}

void World::CollectTree(GameObject& root, bool activeOnly, std::vector<ObjectId>& out) const {
    // The root is added whatever its own state; activeOnly filters only the levels below.
    // SleepTree needs this, because its root may have just been switched off.
    out.push_back(root.id());
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        GameObject& child = root.child(i);
        if (!activeOnly || child.activeSelf()) {
            CollectTree(child, activeOnly, out);
        }
    }
}

void World::WakeTree(GameObject& root) {
    if (!root.activeInHierarchy()) {
        return;
    }
    std::vector<ObjectId>& objects = ScratchList();
    // Ids are gathered before any hook runs, so an object that a hook destroys later resolves to
    // null instead of leaving a dangling pointer.
    CollectTree(root, true, objects);
    // Indexes, not iterators: hooks may wake nested trees, which grow the scratch lists.
    for (std::size_t i = 0; i < scratch_[scratchDepth_ - 1].size(); ++i) {
        auto* object = static_cast<GameObject*>(Object::Resolve(scratch_[scratchDepth_ - 1][i]));
        if (object == nullptr || !object->activeInHierarchy() || object->destroyPending_) {
            continue;
        }
        // The component count is read again each turn, so a component added by a hook is reached
        // by this same loop.
        for (std::size_t c = 0; c < object->componentCount(); ++c) {
            WakeComponent(object->component(c));
            // A hook may have switched the object off; its remaining components then wait for the
            // next WakeTree.
            if (!object->activeInHierarchy()) {
                break;
            }
        }
    }
    ReleaseScratchList();
}

void World::WakeComponent(Component& component) {
    if (component.destroyed_) {
        return;
    }
    if (!component.awoken_) {
        // Set before the call, so a wake triggered from inside Awake does not run Awake again.
        // Awake does not depend on enabled_: a disabled component on an active object still gets
        // it, once.
        component.awoken_ = true;
        const ObjectId id = component.id();
        GuardedCall(&component, "Awake", [&] { component.Awake(); });
        // Awake may destroy its own component, so the id taken before the call is checked before
        // any field is touched.
        if (Object::Resolve(id) == nullptr) {
            return;
        }
    }
    // Tested after Awake because the hook may have changed the flags or already brought the
    // component live; OnEnable would otherwise run twice.
    if (component.enabled_ && !component.live_ && component.gameObject().activeInHierarchy()) {
        Enable(component);
    }
}

void World::Enable(Component& component) {
    // Lists and live_ are updated before OnEnable runs, so a hook that disables its own component
    // finds a state Disable can undo.
    component.live_ = true;
    // A component that has had its Start goes straight to the per-frame lists its hook mask names.
    // Otherwise it waits in startList_, and RunStarts moves it on, so Start comes before the first
    // Update.
    if (component.started_) {
        if (component.hookMask_ & kHookUpdate) {
            updateList_.Add(component);
        }
        if (component.hookMask_ & kHookFixedUpdate) {
            fixedList_.Add(component);
        }
        if (component.hookMask_ & kHookLateUpdate) {
            lateList_.Add(component);
        }
    } else {
        startList_.Add(component);
    }
    GuardedCall(&component, "OnEnable", [&] { component.OnEnable(); });
}

void World::Disable(Component& component) {
    component.live_ = false;
    // All four lists are cleared without asking which ones hold the component. One disabled before
    // its Start keeps started_ false and is queued again by the next Enable.
    updateList_.Remove(component);
    fixedList_.Remove(component);
    lateList_.Remove(component);
    startList_.Remove(component);
    GuardedCall(&component, "OnDisable", [&] { component.OnDisable(); });
}

void World::SleepTree(GameObject& root) {
    std::vector<ObjectId>& objects = ScratchList();
    CollectTree(root, true, objects);
    for (std::size_t i = 0; i < scratch_[scratchDepth_ - 1].size(); ++i) {
        auto* object = static_cast<GameObject*>(Object::Resolve(scratch_[scratchDepth_ - 1][i]));
        if (object == nullptr) {
            continue;
        }
        for (std::size_t c = 0; c < object->componentCount(); ++c) {
            Component& component = object->component(c);
            // Routines are stopped here even on a component that is not live. Disable does not
            // stop them itself, so switching off only a component's flag does not end its
            // routines.
            if (component.routineCount_ > 0) {
                component.StopAllRoutines();
            }
            if (component.live_) {
                Disable(component);
            }
        }
    }
    ReleaseScratchList();
}

void World::OnComponentFlagChanged(Component& component) {
    // On an inactive object the flag alone is enough: WakeTree reads it when the object becomes
    // active.
    if (component.destroyed_ || !component.gameObject().activeInHierarchy()) {
        return;
    }
    if (component.enabled_ && !component.live_) {
        // Goes through WakeComponent rather than Enable, so a component whose turn to wake has not
        // come yet still gets Awake before OnEnable.
        WakeComponent(component);
    } else if (!component.enabled_ && component.live_) {
        Disable(component);
    }
}

// ---- destroying ----

void World::Destroy(GameObject* object) {
    if (object == nullptr || object->destroyPending_) {
        return;
    }
    // The mark keeps an object from being queued twice and makes WakeTree pass over it. The object
    // itself stays alive until FlushDestroys.
    object->destroyPending_ = true;
    destroyQueue_.push_back(object->id());
}

void World::Destroy(Component* component) {
    if (component == nullptr || component->destroyPending_) {
        return;
    }
    if (component == component->gameObject_->transform_) {
        throw InvalidCastError("a transform is destroyed only with its object");
    }
    component->destroyPending_ = true;
    destroyQueue_.push_back(component->id());
}

// Runs the closing hooks of a whole tree but frees and unlinks nothing; DestroyImmediate does that
// afterwards in one step.
void World::DestroyTree(GameObject& object) {
    // Children first, so that a parent's OnDestroy still sees its children gone.
    for (std::size_t i = object.childCount(); i-- > 0;) {
        DestroyTree(object.child(i));
    }
    for (std::size_t c = object.componentCount(); c-- > 0;) {
        Component& component = object.component(c);
        ForgetComponent(component);
    }
}

void World::ForgetComponent(Component& component) {
    if (component.destroyed_) {
        return;
    }
    if (component.routineCount_ > 0) {
        component.StopAllRoutines();
    }
    if (component.live_) {
        Disable(component);
    }
    // Set after OnDisable and before OnDestroy: from here on waking the component, changing its
    // flag or forgetting it again does nothing.
    component.destroyed_ = true;
    // A component that never had Awake gets no OnDestroy either.
    if (component.awoken_) {
        GuardedCall(&component, "OnDestroy", [&] { component.OnDestroy(); });
    }
}

void World::DestroyImmediate(GameObject* object) {
    if (object == nullptr || object->world_ != this) {
        return;
    }
    const ObjectId id = object->id();
    object->destroyPending_ = true;
    // The active part of the tree is put to sleep first, so its OnDisable hooks run before any
    // OnDestroy.
    SleepTree(*object);
    // Hooks may destroy this same object, so the id is checked after each stage that runs them.
    if (Object::Resolve(id) == nullptr) {
        return;
    }
    DestroyTree(*object);
    if (Object::Resolve(id) == nullptr) {
        return;
    }
    // Detached only now, so the hooks above still saw the object in its place in the hierarchy.
    // Dropping the owner frees the object and everything below it.
    std::unique_ptr<GameObject> owned = DetachFromParent(*object);
    owned.reset();
}

void World::DestroyImmediate(Component* component) {
    if (component == nullptr || component->world() != this) {
        return;
    }
    GameObject& owner = component->gameObject();
    if (component == owner.transform_) {
        throw InvalidCastError("a transform is destroyed only with its object");
    }
    const ObjectId id = component->id();
    ForgetComponent(*component);
    if (Object::Resolve(id) == nullptr) {
        return;
    }
    auto& list = owner.components_;
    // The search comes after the hooks because they may have added or removed components, which
    // would invalidate an iterator taken earlier.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == component) {
            list.erase(it);
            ++owner.componentChanges_;
            break;
        }
    }
}

void World::FlushDestroys() {
    // Destroys requested by OnDestroy handlers join the queue and are flushed in this pass.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        // An id whose object is already gone resolves to null, and both casts then give null. If
        // an object and then its component were queued, destroying the object leaves nothing to do
        // for the component.
        Object* object = Object::Resolve(destroyQueue_[i]);
        if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
            DestroyImmediate(gameObject);
        } else if (auto* component = dynamic_cast<Component*>(object)) {
            DestroyImmediate(component);
        }
    }
    destroyQueue_.clear();
}

// ---- the frame ----

void World::RunFixedSteps(float scaledDelta) {
    TimeState& time = Time::State();
    // Time left over carries to the next frame. With a fixed step of 0.02 and a scaled delta of
    // 0.05, two steps run and 0.01 remains.
    fixedAccumulator_ += scaledDelta;
    // A small tolerance keeps float rounding from dropping a step that is due.
    while (time.timeScale > 0.0f && fixedAccumulator_ + 1e-6f >= time.fixedDeltaTime) {
        // Copied because a FixedUpdate may change fixedDeltaTime; this step then still uses one
        // value throughout. The loop condition reads the new value, and also stops if a hook sets
        // the time scale to 0.
        const float step = time.fixedDeltaTime;
        fixedAccumulator_ -= step;
        time.inFixedStep = true;
        time.deltaTime = step;
        time.fixedTime += step;
        RunList<&Component::FixedUpdate>(fixedList_, "FixedUpdate");
        ForEachSystem([step](WorldSystem& system) { system.FixedStep(step); });
        time.inFixedStep = false;
    }
    // The tolerance can take slightly more than was there: 0.0199995 counts as a step of 0.02 and
    // leaves a tiny negative rest, which is dropped.
    if (fixedAccumulator_ < 0.0f) {
        fixedAccumulator_ = 0.0f;
    }
}

void World::RunStarts() {
    // Starts queued by other Starts run in the same pass: they too precede their first Update.
    const ComponentList::Pass pass(startList_);
    for (std::size_t i = 0; i < startList_.size(); ++i) {
        Component* component = startList_.at(i);
        if (component == nullptr) {
            continue;
        }
        // Taken off the list, marked as started and put in the per-frame lists before Start runs.
        // If Start disables the component, Disable can then remove it from those lists, and
        // enabling it later does not queue a second Start.
        startList_.Remove(*component);
        component->started_ = true;
        if (component->hookMask_ & kHookUpdate) {
            updateList_.Add(*component);
        }
        if (component->hookMask_ & kHookFixedUpdate) {
            fixedList_.Add(*component);
        }
        if (component->hookMask_ & kHookLateUpdate) {
            lateList_.Add(*component);
        }
        GuardedCall(component, "Start", [&] { component->Start(); });
    }
}

void World::CompactLists() {
    // Step calls this after its last pass, when no loop is still counting through these lists by
    // index.
    updateList_.Compact();
    fixedList_.Compact();
    lateList_.Compact();
    startList_.Compact();
}

void World::Step(float realDelta) {
    TimeState& time = Time::State();
    // While this is set, LoadScene only notes the name, so a scene is not torn down under a
    // running hook.
    inFrame_ = true;
    const float unscaled = std::max(realDelta, 0.0f);
    time.unscaledDeltaTime = unscaled;
    time.unscaledTime += unscaled;
    time.realtimeSinceStartup += unscaled;
    // The cap applies before the scale, and only to scaled time. A real delta of 2 with a maximum
    // of 0.1 and a time scale of 0.5 advances time by 0.05 but unscaledTime by 2.
    const float scaled = std::min(unscaled, time.maximumDeltaTime) * time.timeScale;

    // Fixed steps come before RunStarts, so a component started in this frame gets its first
    // FixedUpdate in a later one.
    RunFixedSteps(scaled);

    // Replaces the fixed step length that RunFixedSteps left in deltaTime, so Update sees the
    // frame's own delta.
    time.deltaTime = scaled;
    time.time += scaled;
    RunStarts();
    ForEachSystem([](WorldSystem& system) { system.BeforeUpdate(); });
    RunList<&Component::Update>(updateList_, "Update");
    ForEachSystem([](WorldSystem& system) { system.AfterUpdate(); });
    RunList<&Component::LateUpdate>(lateList_, "LateUpdate");
    ForEachSystem([](WorldSystem& system) { system.AfterLateUpdate(); });
    FlushDestroys();
    CompactLists();
    inFrame_ = false;
    // Only one name is held, so the last scene asked for during the frame is the one built.
    if (!pendingScene_.empty()) {
        std::string scene = std::move(pendingScene_);
        pendingScene_.clear();
        BuildScene(scene);
    }
    ++time.frameCount;
}

// ---- systems ----

std::size_t World::NextSystemType() {
    // One counter serves all worlds, so a number means the same type in each of them. It is atomic
    // so that two threads cannot draw the same number.
    static std::atomic<std::size_t> next{0};
    return next++;
}

void World::RememberSystem(std::size_t type, WorldSystem* system) const {
    if (type >= systemsByType_.size()) {
        // Gaps are filled with null: storing type 5 in a list of two makes it six long, with
        // entries 2 to 4 empty.
        systemsByType_.resize(type + 1, nullptr);
    }
    systemsByType_[type] = system;
}

void World::AddSystem(std::unique_ptr<WorldSystem> system) {
    // Inserting while ForEachSystem walks systems_ would invalidate its iterators, so the system
    // waits in pendingSystems_.
    if (systemsRunning_ > 0) {
        pendingSystems_.push_back(std::move(system));
        return;
    }
    // Finds the place after all systems of equal order, so those with the same order run in the
    // sequence they were added.
    auto at = std::upper_bound(systems_.begin(), systems_.end(), system->order(),
                               [](int order, const auto& other) { return order < other->order(); });
    systems_.insert(at, std::move(system));
}

void World::MergePendingSystems() {
    // The list is moved out first because AddSystem may itself append to pendingSystems_.
    std::vector<std::unique_ptr<WorldSystem>> pending = std::move(pendingSystems_);
    pendingSystems_.clear();
    for (auto& system : pending) {
        AddSystem(std::move(system));
    }
}

template <class F>
void World::ForEachSystem(F&& call) {
    // Only an outermost call merges. A system added during BeforeUpdate therefore joins at the
    // start of the AfterUpdate round of the same frame.
    if (!pendingSystems_.empty() && systemsRunning_ == 0) {
        MergePendingSystems();
    }
    ++systemsRunning_;
    try {
        for (auto& system : systems_) {
            call(*system);
        }
    } catch (...) {
        // The count must drop on an exception too, or later systems would stay pending for good.
        --systemsRunning_;
        throw;
    }
    --systemsRunning_;
}

// ---- scenes ----

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
    for (auto& [known, existing] : scenes_) {
        // Registering a known name replaces its builder and keeps its place in SceneNames.
        if (known == name) {
            existing = std::move(builder);
            return;
        }
    }
    scenes_.emplace_back(name, std::move(builder));
}

void World::SetBuildOrder(std::vector<std::string> order) {
    buildOrder_ = std::move(order);
}

int World::activeSceneBuildIndex() const {
    auto it = std::find(buildOrder_.begin(), buildOrder_.end(), activeScene_);
    return it == buildOrder_.end() ? -1 : static_cast<int>(it - buildOrder_.begin());
}

bool World::HasScene(const std::string& name) const {
    return std::any_of(scenes_.begin(), scenes_.end(),
                       [&](const auto& entry) { return entry.first == name; });
}

std::vector<std::string> World::SceneNames() const {
    std::vector<std::string> names;
    names.reserve(scenes_.size());
    for (const auto& entry : scenes_) {
        names.push_back(entry.first);
    }
    return names;
}

const std::string& World::SceneAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        throw OutOfRangeError("buildIndex");
    }
    return buildOrder_[static_cast<std::size_t>(buildIndex)];
}

void World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildOrder_.size())) {
        throw OutOfRangeError("buildIndex");
    }
    LoadScene(buildOrder_[static_cast<std::size_t>(buildIndex)]);
}

void World::LoadScene(const std::string& name) {
    // An unknown name fails here, at the caller, rather than at the end of the frame when the
    // scene would be built.
    if (!HasScene(name)) {
        throw MissingKeyError("scene " + name);
    }
    if (inFrame_) {
        pendingScene_ = name;
    } else {
        BuildScene(name);
    }
}

void World::BuildScene(const std::string& name) {
    ForEachSystem([](WorldSystem& system) { system.OnSceneUnloading(); });
    // Objects of the outgoing scene go first, in reverse order of creation.
    for (std::size_t i = roots_.size(); i-- > 0;) {
        // Hooks run by the previous destroy may have removed further roots, so the index is
        // checked again. Persistent roots stay for the next scene.
        if (i < roots_.size() && !roots_[i]->persistent_) {
            DestroyImmediate(roots_[i].get());
        }
    }
    destroyQueue_.clear();
    CompactLists();
    // Set before the builder runs, so hooks woken during the build already see the new scene as
    // active.
    activeScene_ = name;
    for (auto& [known, builder] : scenes_) {
        if (known == name) {
            // The builder is copied because it may register scenes, which could replace or move
            // the stored one while it runs. The loop ends right after for the same reason.
            SceneBuilder build = builder;
            build(*this);
            break;
        }
    }
    if (Trace::On()) {
        Trace::Emit("scene_loaded", {{"scene", name}});
    }
}

}  // namespace sky
