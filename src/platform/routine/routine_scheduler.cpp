/*
 * Keeps each coroutine in a reusable slot. Start takes it over from its Routine, runs it to its
 * first wait and lists its handle in order_; AfterUpdate walks that list and resumes those that
 * are due. Between the two, a wait stores its kind and wake time in the promise through
 * SuspendFor, and IsDue reads them back. Finish frees the slot and raises its generation, so old
 * handles stop matching. Frames are recycled through free lists by size.
 */
#include "platform/routine/routine_scheduler.h"

#include <array>
#include <exception>
#include <utility>

#include "platform/core/countdown.h"
#include "platform/core/errors.h"
#include "platform/core/time.h"
#include "platform/scene/guarded_call.h"

namespace sky {
namespace {

// Coroutine frames by size class (64-byte steps up to 2 KiB); larger frames use the heap.
// Freed frames are kept for reuse, so a steady game stops allocating.
constexpr std::size_t kFrameStep = 64;
constexpr std::size_t kFrameClasses = 32;

// The link lies in the freed frame's own memory, so the pool stores only one list head per class.
struct FreeFrame {
    FreeFrame* next;
};

std::array<FreeFrame*, kFrameClasses>& FramePool() {
    static std::array<FreeFrame*, kFrameClasses> pool{};
    return pool;
}

// Rounds up: 1 to 64 bytes give class 1, 65 give class 2, and 200 give class 4, a block of 256.
std::size_t FrameClass(std::size_t size) {
    return (size + kFrameStep - 1) / kFrameStep;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t sizeClass = FrameClass(size);
    if (sizeClass >= kFrameClasses) {
        return ::operator new(size);
    }
    FreeFrame*& head = FramePool()[sizeClass];
    if (head != nullptr) {
        FreeFrame* frame = head;
        head = frame->next;
        return frame;
    }
    // Allocates the full class size, because the block may later serve a larger frame of the same
    // class.
    return ::operator new(sizeClass* kFrameStep);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) {
    const std::size_t sizeClass = FrameClass(size);
    if (sizeClass >= kFrameClasses) {
        ::operator delete(frame);
        return;
    }
    auto* freed = static_cast<FreeFrame*>(frame);
    freed->next = FramePool()[sizeClass];
    FramePool()[sizeClass] = freed;
}

void SuspendFor(Routine::promise_type& promise, WaitKind kind, double seconds) {
    const TimeState& time = Time::State();
    promise.wait = kind;
    promise.suspendedFrame = time.frameCount;
    // Drops the condition of an earlier wait; WaitUntil sets its own only after this call.
    promise.until = nullptr;
    promise.untilContext = nullptr;
    if (kind == WaitKind::GameTime) {
        promise.wakeAt = time.time + seconds;
    } else if (kind == WaitKind::RealTime) {
        promise.wakeAt = time.realtimeSinceStartup + seconds;
    }
}

// Slot 0 is a placeholder that is never handed out, so index 0 can mean an empty handle or the end
// of the free list.
RoutineScheduler::RoutineScheduler(World&) : slots_(1) {}

RoutineScheduler::~RoutineScheduler() {
    for (Slot& slot : slots_) {
        if (slot.coroutine) {
            slot.coroutine.destroy();
        }
    }
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
    if (!host.isActiveAndEnabled()) {
        throw EngineError("a routine cannot start on " + host.name() +
                          ": its object is inactive or the component disabled");
    }
    std::uint32_t index = firstFree_;
    if (index != 0) {
        firstFree_ = slots_[index].nextFree;
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.coroutine = routine.Release();
    slot.host = &host;
    slot.stopRequested = false;
    ++host.routineCount_;
    ++running_;
    // Made before Resume: the routine may finish at once, which changes the generation, or start
    // others, which can move slots_ and leave the slot reference dangling.
    const RoutineHandle handle(index, slot.generation);
    order_.push_back(handle);
    Resume(index);
    return handle;
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) const {
    return handle.slot_ != 0 && handle.slot_ < slots_.size() &&
           slots_[handle.slot_].generation == handle.generation_ &&
           static_cast<bool>(slots_[handle.slot_].coroutine);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (!IsRunning(handle)) {
        return;
    }
    Slot& slot = slots_[handle.slot_];
    if (slot.resuming) {
        // A routine that stops itself ends when it next suspends.
        slot.stopRequested = true;
        return;
    }
    Finish(handle.slot_);
}

// A routine of this host that is running right now is only marked, and ends at its next
// suspension; the others are destroyed here. Finish does not touch order_, so the walk stays
// valid.
void RoutineScheduler::StopAll(const Component& host) {
    for (const RoutineHandle& handle : order_) {
        if (IsRunning(handle) && slots_[handle.slot_].host == &host) {
            Stop(handle);
        }
    }
}

void RoutineScheduler::Finish(std::uint32_t index) {
    Slot& slot = slots_[index];
    Routine::Handle coroutine = slot.coroutine;
    slot.coroutine = {};
    --slot.host->routineCount_;
    --running_;
    slot.host = nullptr;
    ++slot.generation;
    slot.nextFree = firstFree_;
    firstFree_ = index;
    // Destroyed last, since destructors of the coroutine's locals may call back into the scheduler
    // and must find the slot already released.
    coroutine.destroy();
}

void RoutineScheduler::Resume(std::uint32_t index) {
    Routine::Handle coroutine = slots_[index].coroutine;
    slots_[index].resuming = true;
    coroutine.resume();
    // Looked up only after the resume, because routines started meanwhile can grow slots_ and move
    // its elements.
    Slot& slot = slots_[index];
    slot.resuming = false;
    auto& promise = coroutine.promise();
    if (promise.error) {
        // A routine that threw has run to its end: it is finished before the error is looked at,
        // whether the error ends the run or only the routine.
        const std::exception_ptr error = std::exchange(promise.error, nullptr);
        const Component* host = slot.host;
        Finish(index);
        GuardedCall(host, "routine", [&] { std::rethrow_exception(error); });
        return;
    }
    if (coroutine.done() || slot.stopRequested) {
        Finish(index);
    }
}

bool RoutineScheduler::IsDue(const Routine::promise_type& promise) const {
    const TimeState& time = Time::State();
    // A wait begun in frame 10 is not due before frame 11, even one of zero seconds.
    if (promise.suspendedFrame >= time.frameCount) {
        return false;
    }
    switch (promise.wait) {
        case WaitKind::GameTime:
            return CountUpDone(time.time, promise.wakeAt);
        case WaitKind::RealTime:
            return CountUpDone(time.realtimeSinceStartup, promise.wakeAt);
        case WaitKind::Until:
            return promise.until == nullptr || promise.until(promise.untilContext);
        case WaitKind::NextFrame:
        case WaitKind::None:
            return true;
    }
    return true;
}

void RoutineScheduler::AfterUpdate() {
    // Routines started during this pass wait for the next frame.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, because a resumed routine may start another and the push can move the storage of
        // order_.
        const RoutineHandle handle = order_[i];
        if (IsRunning(handle) && IsDue(slots_[handle.slot_].coroutine.promise())) {
            Resume(handle.slot_);
        }
    }
    std::size_t kept = 0;
    for (const RoutineHandle& handle : order_) {
        if (IsRunning(handle)) {
            order_[kept++] = handle;
        }
    }
    order_.resize(kept);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    World* owner = world();
    if (owner == nullptr) {
        throw EngineError("a routine cannot start on a template object");
    }
    return owner->System<RoutineScheduler>().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (World* owner = world()) {
        owner->System<RoutineScheduler>().Stop(handle);
    }
}

void Component::StopAllRoutines() {
    // Start and Finish keep this count, so a component without routines skips the walk over
    // order_.
    if (routineCount_ == 0) {
        return;
    }
    if (World* owner = world()) {
        owner->System<RoutineScheduler>().StopAll(*this);
    }
}

}  // namespace sky
