#pragma once
// Timed routines: C++20 coroutines hosted by a component.
//
//   Routine Blink() {
//       WaitForSeconds wait(0.5f);          // reusable: awaiting it again allocates nothing
//       for (;;) { Toggle(); co_await wait; }
//   }
//   handle = StartRoutine(Blink());
//
// A routine runs at once up to its first wait, then resumes after Update on the frame its wait
// ends (never on the frame it suspended). It stops when its host's object is deactivated or
// destroyed, or by StopRoutine. Coroutine frames come from a pool, so steady starting and
// finishing of routines does not touch the heap.
#include <cstddef>
#include <exception>

#include "platform/routine/coroutine_support.h"

namespace sky {

enum class WaitKind { None, GameTime, RealTime, NextFrame, Until };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wakeAt = 0.0;
        long suspendedFrame = 0;
        bool (*until)(void*) = nullptr;
        void* untilContext = nullptr;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size);
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) {
            handle_.destroy();
        }
    }
    // Hands the coroutine to the scheduler.
    Handle Release() {
        Handle handle = handle_;
        handle_ = {};
        return handle;
    }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Marks the promise with what it waits for; each await reads the clock afresh.
void SuspendFor(Routine::promise_type& promise, WaitKind kind, double seconds);

class WaitForSeconds {
public:
    explicit WaitForSeconds(float seconds = 0.0f) : seconds_(seconds) {}
    void SetSeconds(float seconds) { seconds_ = seconds; }
    float seconds() const { return seconds_; }
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const {
        SuspendFor(handle.promise(), WaitKind::GameTime, seconds_);
    }
    void await_resume() const noexcept {}

private:
    float seconds_;
};

class WaitForSecondsRealtime {
public:
    explicit WaitForSecondsRealtime(float seconds = 0.0f) : seconds_(seconds) {}
    void SetSeconds(float seconds) { seconds_ = seconds; }
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const {
        SuspendFor(handle.promise(), WaitKind::RealTime, seconds_);
    }
    void await_resume() const noexcept {}

private:
    float seconds_;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const {
        SuspendFor(handle.promise(), WaitKind::NextFrame, 0.0);
    }
    void await_resume() const noexcept {}
};

// Waits until a condition holds, checked once a frame after Update.
template <class F>
class WaitUntil {
public:
    explicit WaitUntil(F condition) : condition_(std::move(condition)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) {
        SuspendFor(handle.promise(), WaitKind::Until, 0.0);
        handle.promise().until = [](void* context) { return (*static_cast<F*>(context))(); };
        handle.promise().untilContext = &condition_;
    }
    void await_resume() const noexcept {}

private:
    F condition_;
};

// A weak handle to a running routine; inert once the routine has finished or stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit operator bool() const { return slot_ != 0; }
    bool operator==(const RoutineHandle&) const = default;

private:
    friend class RoutineScheduler;
    RoutineHandle(std::uint32_t slot, std::uint32_t generation)
        : slot_(slot), generation_(generation) {}
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace sky
