#include "platform/tween/inline_callable.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "platform/scene/event.h"

namespace sky {
namespace {

// Counts the live copies of a capture, to see that moves and resets neither leak nor double
// destroy.
struct Tracked {
    static inline int alive = 0;
    int value;
    explicit Tracked(int v) : value(v) { ++alive; }
    Tracked(const Tracked& other) : value(other.value) { ++alive; }
    Tracked(Tracked&& other) noexcept : value(other.value) { ++alive; }
    ~Tracked() { --alive; }
};

TEST(InlineCallable, KeepsSmallClosuresAndTheEngineCallbackInside) {
    auto small = [a = 1, b = 2.0] { return a + b; };
    static_assert(InlineCallable<double()>::kFitsInline<decltype(small)>);
    static_assert(InlineCallable<void()>::kFitsInline<Callback<>>);
}

TEST(InlineCallable, MovesAndDestroysItsClosureExactlyOnce) {
    Tracked::alive = 0;
    std::array<char, 200> padding{};  // forces the heap path
    auto bigClosure = [t = Tracked(7), padding] { return t.value + padding[0]; };
    static_assert(!InlineCallable<int()>::kFitsInline<decltype(bigClosure)>);
    {
        InlineCallable<int()> inlineOne = [t = Tracked(5)] { return t.value; };
        InlineCallable<int()> heapOne = std::move(bigClosure);
        EXPECT_EQ(Tracked::alive, 3);
        InlineCallable<int()> movedInline = std::move(inlineOne);
        InlineCallable<int()> movedHeap = std::move(heapOne);
        // What a moved-from callable reads as is the point here.
        EXPECT_FALSE(inlineOne);  // NOLINT(bugprone-use-after-move)
        EXPECT_FALSE(heapOne);    // NOLINT(bugprone-use-after-move)
        EXPECT_EQ(movedInline(), 5);
        EXPECT_EQ(movedHeap(), 7);
        EXPECT_EQ(Tracked::alive, 3);
        movedHeap = std::move(movedInline);
        EXPECT_EQ(movedHeap(), 5);
        EXPECT_EQ(Tracked::alive, 2);
        movedHeap.Reset();
        EXPECT_EQ(Tracked::alive, 1);
    }
    EXPECT_EQ(Tracked::alive, 1);  // bigClosure itself, moved from but still alive
}

TEST(InlineCallable, AMutableClosureKeepsItsStateAcrossCalls) {
    InlineCallable<int()> counter = [n = 0]() mutable { return ++n; };
    counter();
    counter();
    EXPECT_EQ(counter(), 3);
}

TEST(InlineCallable, ANullFunctionPointerIsEmpty) {
    void (*none)() = nullptr;
    InlineCallable<void()> callable = none;
    EXPECT_FALSE(callable);
    EXPECT_FALSE(InlineCallable<void()>(nullptr));
}

}  // namespace
}  // namespace sky
