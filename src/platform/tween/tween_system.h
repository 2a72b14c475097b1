#pragma once
// TweenSystem: the tweens of a world. It keeps a pool of tween records and advances every
// active tween once per frame after Update (after the routines): game-time tweens by the
// scaled frame time, real-time tweens by the unscaled one.
//
// Order: tweens advance in the order they were started, so when two tweens write one value in
// a frame the later-started one wins. A tween started inside a frame (in a physics report, an
// Update, a resumed routine, a callback of the pass) first advances in the next frame, so one of
// d seconds ends in the frame d seconds of game time later and a wait followed by a tween lands
// on the sum of the two; one started between frames advances in the next frame. A tween whose
// target or animated object is destroyed stops by
// itself, touching nothing and running no completion. Tweens outlive scene changes; those of
// objects that go with the old scene stop that way.
//
// Memory: the pool is reserved up front (SetCapacity); within that capacity starting and
// finishing tweens allocates nothing, as long as closures fit an InlineCallable. Past it the
// pool grows a block at a time and keeps the new room. The frame pass reads each tween's
// TweenState and its setter, nothing else, unless the tween is in its delay, starts, ends or
// watches an object.
//
// Callbacks run under the one callback guard (guarded_call.h) as "tween": an error is reported
// and the tween carries on (a start value that cannot be read ends the tween instead).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/world.h"
#include "platform/tween/tween_handle.h"
#include "platform/tween/tween_order.h"
#include "platform/tween/tween_record.h"

namespace sky {

class TweenSystem final : public WorldSystem {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;
    int order() const override { return 10; }
    void AfterUpdate() override;

    // The system of the running world; null when no world runs (RunningOrThrow throws).
    static TweenSystem* Running();
    static TweenSystem& RunningOrThrow();

    TweenHandle Start(TweenDefinition definition);
    // Advances every tween by one frame of each clock.
    void Advance(float gameDelta, float realDelta);

    void Reserve(std::size_t tweens, std::size_t sequences);
    std::size_t capacity() const { return blocks_.size() * kBlockSize; }
    std::size_t sequenceCapacity() const { return sequenceCapacity_; }
    std::size_t activeCount() const { return active_; }

    bool IsActive(TweenHandle handle) const { return Find(handle) != nullptr; }
    TweenRecord* Find(TweenHandle handle) const;
    // The stepped part of a tween found by Find.
    TweenState& StateOf(const TweenRecord& record) const { return State(record.slot); }
    void Kill(TweenHandle handle);
    void Complete(TweenHandle handle, bool withCallbacks = true);
    // Tweens filed under target, in start order; each returns how many it ended.
    int CompleteTarget(ObjectId target, bool withCallbacks);
    int KillTarget(ObjectId target);
    // Completes the tweens active when called (tweens their completions start are left
    // running; KillAll after it discards them).
    int CompleteAll();
    int KillAll();

private:
    static constexpr std::uint32_t kBlockSize = 64;
    static constexpr std::uint32_t kNoSlot = 0xffffffffu;

    // kBlockSize tweens, each part in its own array so that the frame pass reads densely.
    struct Block {
        TweenState states[kBlockSize];
        TweenSetter setters[kBlockSize];
        TweenRecord records[kBlockSize];
    };

    TweenRecord& At(std::uint32_t slot) const {
        return blocks_[slot / kBlockSize]->records[slot % kBlockSize];
    }
    TweenState& State(std::uint32_t slot) const {
        return blocks_[slot / kBlockSize]->states[slot % kBlockSize];
    }
    TweenSetter& Setter(std::uint32_t slot) const {
        return blocks_[slot / kBlockSize]->setters[slot % kBlockSize];
    }
    void Grow();
    std::uint32_t Acquire();
    void Release(std::uint32_t slot);
    void Free(std::uint32_t slot);
    void Step(std::uint32_t slot, TweenState& state, double delta);
    // The step of a tween that is playing and watches nothing (or has been checked).
    void Play(std::uint32_t slot, TweenState& state, double delta);
    // The delay's part of a step: false while it lasts or once the start ended the tween;
    // otherwise delta is left at the part of the frame after the delay.
    bool Wait(std::uint32_t slot, TweenState& state, double& delta);
    bool Begin(std::uint32_t slot, bool withCallbacks);
    void Finish(std::uint32_t slot, bool withCallbacks);
    void CallSet(std::uint32_t slot, TweenState& state, const Vector4& value);
    // False (and the tween released) once its target or animated object is destroyed.
    bool Stays(std::uint32_t slot);
    bool Stays(std::uint32_t slot, const TweenState& state) {
        return !state.watched || Stays(slot);
    }
    template <class Pred>
    int CompleteWhere(Pred&& match, bool withCallbacks);
    template <class Pred>
    int KillWhere(Pred&& match);

    World* world_;
    std::vector<std::unique_ptr<Block>> blocks_;
    std::uint32_t firstFree_ = kNoSlot;
    // Active tweens in start order. An ended tween leaves a hole, squeezed out once no walk
    // (the frame pass, CompleteAll, ...) is under way.
    struct OrderPlace {
        const TweenSystem* system;
        std::int32_t& operator()(std::uint32_t slot) const { return system->At(slot).orderSlot; }
    };
    using Order = TweenOrder<OrderPlace>;
    Order order_{OrderPlace{this}};
    std::size_t active_ = 0;
    std::size_t sequenceCapacity_ = 0;
};

}  // namespace sky
