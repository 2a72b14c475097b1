#pragma once
// InlineCallable<R(Args...)>: a move-only callable that keeps closures of up to kInlineBytes
// (and nothrow-movable) inside itself, so starting and finishing tweens allocates nothing.
// Bigger closures still work but live on the heap: one allocation when stored. A sky::Callback
// fits, and so does a lambda capturing `this` and a few values.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/core/assert.h"

namespace sky {

template <class Signature>
class InlineCallable;

template <class R, class... Args>
class InlineCallable<R(Args...)> {
public:
    static constexpr std::size_t kInlineBytes = 80;

    InlineCallable() = default;
    InlineCallable(std::nullptr_t) {}  // NOLINT: implicit, as "no callback"

    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InlineCallable> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    InlineCallable(F&& callable) {  // NOLINT: implicit, so that a lambda can be passed directly
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
            if (callable == nullptr) {
                return;
            }
        }
        if constexpr (kFitsInline<D>) {
            ::new (static_cast<void*>(storage_)) D(std::forward<F>(callable));
            ops_ = &kInlineOps<D>;
        } else {
            ::new (static_cast<void*>(storage_)) D*(new D(std::forward<F>(callable)));
            ops_ = &kHeapOps<D>;
        }
    }

    InlineCallable(InlineCallable&& other) noexcept { TakeFrom(other); }
    InlineCallable& operator=(InlineCallable&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InlineCallable(const InlineCallable&) = delete;
    InlineCallable& operator=(const InlineCallable&) = delete;
    ~InlineCallable() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }

    // Calling an empty callable is a programming error; callers test it first.
    R operator()(Args... args) {
        SKY_ASSERT(ops_ != nullptr, "an empty callable was called");
        return ops_->invoke(storage_, std::forward<Args>(args)...);
    }

    void Reset() {
        if (ops_ != nullptr) {
            ops_->destroy(storage_);
            ops_ = nullptr;
        }
    }

    // Whether a closure of type F is kept without a heap allocation.
    template <class F>
    static constexpr bool kFitsInline =
        sizeof(F) <= kInlineBytes &&
        alignof(F) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<F>;

private:
    struct Ops {
        R (*invoke)(void* storage, Args&&... args);
        // Moves the closure from one storage to another and ends the source's copy.
        void (*relocate)(void* from, void* to) noexcept;
        void (*destroy)(void* storage) noexcept;
    };

    template <class F>
    static constexpr Ops kInlineOps = {
        [](void* storage, Args&&... args) -> R {
            return (*std::launder(static_cast<F*>(storage)))(std::forward<Args>(args)...);
        },
        [](void* from, void* to) noexcept {
            F* source = std::launder(static_cast<F*>(from));
            ::new (to) F(std::move(*source));
            source->~F();
        },
        [](void* storage) noexcept { std::launder(static_cast<F*>(storage))->~F(); },
    };

    template <class F>
    static constexpr Ops kHeapOps = {
        [](void* storage, Args&&... args) -> R {
            return (**std::launder(static_cast<F**>(storage)))(std::forward<Args>(args)...);
        },
        [](void* from, void* to) noexcept { ::new (to) F*(*std::launder(static_cast<F**>(from))); },
        [](void* storage) noexcept { delete *std::launder(static_cast<F**>(storage)); },
    };

    void TakeFrom(InlineCallable& other) noexcept {
        if (other.ops_ != nullptr) {
            other.ops_->relocate(other.storage_, storage_);
            ops_ = other.ops_;
            other.ops_ = nullptr;
        }
    }

    // The operations first: a call reads them and the start of a small closure from one cache
    // line.
    const Ops* ops_ = nullptr;
    alignas(std::max_align_t) unsigned char storage_[kInlineBytes];
};

}  // namespace sky
