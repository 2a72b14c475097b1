/*
 * Feeds mouse and touch events into the static Pointer and checks the single primary pointer they
 * merge into. Each simulated frame runs BeginFrame, then the events, then the queries; the first
 * finger down owns the pointer until it lifts.
 */
#include "platform/input/pointer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace sky {
namespace {

struct Edges {
    bool down;
    bool held;
    bool up;
    bool operator==(const Edges&) const = default;
};

// Read after a frame's events; the defaulted comparison then checks all three flags at once.
Edges Now() {
    return {Pointer::GetButtonDown(), Pointer::GetButton(), Pointer::GetButtonUp()};
}

TEST(PrimaryPointer, EdgesLastOneFrameAndExtraPressesAndFingersAreIgnored) {
    using Feed = std::function<void()>;
    struct Case {
        const char* what;
        std::vector<Feed> frames;  // one feed per frame, each after BeginFrame
        // Indexed in step with frames, so it needs at least as many entries.
        std::vector<Edges> expected;
    };
    // A quiet frame needs a real no-op, as calling an empty std::function throws.
    const Feed none = [] {};
    const Case cases[] = {
        {"press, hold, release",
         {[] { Pointer::Press(10, 10); }, none, [] { Pointer::Release(); }, none},
         {{true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}}},
        {"press and release within a frame",
         {[] {
             // Both edges must survive within the frame although the button is no longer held at
             // its end.
             Pointer::Press(10, 10);
             Pointer::Release();
         }},
         {{true, false, true}}},
        {"a release without a press", {[] { Pointer::Release(); }}, {{false, false, false}}},
        {"a second press while held",
         {[] { Pointer::Press(10, 10); }, [] { Pointer::Press(20, 20); }},
         {{true, true, false}, {false, true, false}}},
        {"a second finger comes and goes",
         {[] { Pointer::TouchDown(1, 10, 10); }, [] { Pointer::TouchDown(2, 50, 50); },
          [] { Pointer::TouchUp(2); }, [] { Pointer::TouchUp(1); }},
         {{true, true, false}, {false, true, false}, {false, true, false}, {false, false, true}}},
        {"mouse events doubling a touch",
         {[] {
              // Finger 7 already owns the pointer, so the mouse release in the next frame must not
              // end the hold; only its own TouchUp does.
              Pointer::TouchDown(7, 10, 10);
              Pointer::Press(10, 10);
          },
          [] { Pointer::Release(); }, [] { Pointer::TouchUp(7); }},
         {{true, true, false}, {false, true, false}, {false, false, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pointer::Reset();
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            // Comes before the feed, because it retires the previous frame's edges and would
            // otherwise wipe the new ones.
            Pointer::BeginFrame();
            c.frames[f]();
            EXPECT_EQ(Now(), c.expected[f]) << "frame " << f;
        }
    }
    Pointer::Reset();
}

TEST(PrimaryPointer, PositionsTurnWindowPixelsIntoYUpAndFollowOnlyThePrimaryFinger) {
    Pointer::Reset();
    Pointer::TouchDown(1, 100, 900);
    EXPECT_EQ(Pointer::position(), (Vector2{100, 60}));  // 960-pixel screen
    // Neither a finger that is not the primary one nor the mouse may move the pointer while finger
    // 1 is down.
    Pointer::TouchMove(2, 300, 300);
    Pointer::Move(400, 400);
    EXPECT_EQ(Pointer::position(), (Vector2{100, 60}));
    Pointer::TouchMove(1, 120, 880);
    // The y axis is flipped: 960 - 880 = 80.
    EXPECT_EQ(Pointer::position(), (Vector2{120, 80}));
    Pointer::Reset();
}

}  // namespace
}  // namespace sky
