#pragma once
// Multicast callbacks. Event<Args...> calls its callbacks in subscription order; the same
// callback added twice is called twice; Remove takes away the most recent registration of an
// equal callback (same target, same operation). A callback bound to a scene object or
// component is skipped once that object is destroyed, instead of calling into freed memory.
//
//   OnLevelLoaded.Add(Callback<LevelLoadType>::Of<&PlayerStats::OnLevelLoad>());
//   OnDetected.Add(Callback<GameObject*>::Of<&Enemy::OnSeen>(this));
//   OnDone.Add(Callback<>([this] { Finish(); }));  // a closure: never equal to another
#include <functional>
#include <type_traits>
#include <vector>

#include "platform/scene/object.h"

namespace sky {

template <class... Args>
class Callback {
public:
    Callback() = default;

    // A closure. Closures compare equal only to copies of themselves.
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                                !std::is_same_v<std::decay_t<F>, Callback>>>
    Callback(F&& closure)  // NOLINT: implicit, so that a lambda can be passed directly
        : key_(NextClosureKey()), closure_(std::forward<F>(closure)) {}

    // A member operation of an object.
    template <auto Method, class T>
    static Callback Of(T* target) {
        Callback callback;
        callback.target_ = target;
        callback.key_ = reinterpret_cast<const void*>(&Trampoline<Method, T>);
        callback.invoke_ = &Trampoline<Method, T>;
        if constexpr (std::is_base_of_v<Object, T>) {
            callback.liveness_ = target->id();
            callback.checkLiveness_ = true;
        }
        return callback;
    }

    // A static (class-level) operation.
    template <auto Function>
    static Callback Of() {
        Callback callback;
        callback.key_ = reinterpret_cast<const void*>(&StaticTrampoline<Function>);
        callback.invoke_ = &StaticTrampoline<Function>;
        return callback;
    }

    // False once a bound object was destroyed (or for an empty callback).
    bool IsLive() const {
        if (checkLiveness_ && Object::Resolve(liveness_) == nullptr) {
            return false;
        }
        return invoke_ != nullptr || static_cast<bool>(closure_);
    }

    void operator()(Args... args) const {
        if (!IsLive()) {
            return;
        }
        if (invoke_ != nullptr) {
            invoke_(target_, args...);
        } else {
            closure_(args...);
        }
    }

    bool operator==(const Callback& other) const {
        return key_ == other.key_ && target_ == other.target_;
    }

private:
    using Invoker = void (*)(void*, Args...);

    template <auto Method, class T>
    static void Trampoline(void* target, Args... args) {
        (static_cast<T*>(target)->*Method)(args...);
    }
    template <auto Function>
    static void StaticTrampoline(void*, Args... args) {
        Function(args...);
    }
    static const void* NextClosureKey() {
        static std::uintptr_t counter = 0;
        return reinterpret_cast<const void*>(++counter);
    }

    void* target_ = nullptr;
    const void* key_ = nullptr;
    Invoker invoke_ = nullptr;
    std::function<void(Args...)> closure_;
    ObjectId liveness_;
    bool checkLiveness_ = false;
};

template <class... Args>
class Event {
public:
    using CallbackType = Callback<Args...>;

    void Add(CallbackType callback) { entries_.push_back({std::move(callback), true}); }

    // Removes the most recent registration equal to callback; unknown callbacks change nothing.
    bool Remove(const CallbackType& callback) {
        for (std::size_t i = entries_.size(); i-- > 0;) {
            if (entries_[i].registered && entries_[i].callback == callback) {
                if (depth_ > 0) {
                    // Erased once the outermost Invoke ends; until then it is skipped.
                    entries_[i].registered = false;
                    dirty_ = true;
                } else {
                    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
                }
                return true;
            }
        }
        return false;
    }

    // Calls every callback registered when the call began, in order. Callbacks may add or
    // remove callbacks while it runs; removed ones that have not run yet are skipped.
    void Invoke(Args... args) {
        const std::size_t end = entries_.size();
        ++depth_;
        try {
            for (std::size_t i = 0; i < end; ++i) {
                if (entries_[i].registered) {
                    // A copy: the callback may add to the list and move its storage.
                    CallbackType callback = entries_[i].callback;
                    callback(args...);
                }
            }
        } catch (...) {
            EndInvoke();
            throw;
        }
        EndInvoke();
    }

    void Clear() {
        for (Entry& entry : entries_) {
            entry.registered = false;
        }
        dirty_ = true;
        if (depth_ == 0) {
            Squeeze();
        }
    }
    bool empty() const { return size() == 0; }
    std::size_t size() const {
        std::size_t count = 0;
        for (const Entry& entry : entries_) {
            count += entry.registered ? 1 : 0;
        }
        return count;
    }

private:
    struct Entry {
        CallbackType callback;
        bool registered;
    };

    void EndInvoke() {
        if (--depth_ == 0 && dirty_) {
            Squeeze();
        }
    }
    void Squeeze() {
        std::erase_if(entries_, [](const Entry& entry) { return !entry.registered; });
        dirty_ = false;
    }

    std::vector<Entry> entries_;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace sky
