/*
 * Checks the input events and the Pointer state that AutopilotFinger produces for taps and drags.
 * The fixture collects the events the finger sends in a list, so a test calls the finger frame by
 * frame and then looks at their kinds, frames and coordinates. Points and drag steps go in with y
 * up, and the events carry y down.
 */
#include "app/autopilot_finger.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/input/pointer.h"
#include "platform/scene/world.h"

namespace sky::app {
namespace {

class AutopilotFingerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Pointer is static state shared by the tests, so it is reset before and after each one.
        Pointer::Reset();
        finger.SetListener([this](const InputEvent& event) { sent.push_back(event); });
    }
    void TearDown() override { Pointer::Reset(); }

    World world;
    AutopilotFinger finger;
    std::vector<InputEvent> sent;
};

TEST_F(AutopilotFingerTest, ATapPressesOverItsPointAndLiftsInTheNextFrame) {
    ASSERT_TRUE(finger.Tap(5, world, Vector2(100.0f, 900.0f)));
    EXPECT_TRUE(Pointer::GetButtonDown());
    EXPECT_EQ(Pointer::position(), Vector2(100.0f, 900.0f)) << "screen pixels, y up";
    // Starts the next frame for Pointer, so that the press and the lift fall into different
    // frames.
    Pointer::BeginFrame();
    EXPECT_TRUE(finger.FinishTap(6, world));
    EXPECT_TRUE(Pointer::GetButtonUp());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].kind, InputEvent::Kind::PointerDown);
    EXPECT_EQ(sent[0].frame, 5);
    EXPECT_EQ(sent[0].y, static_cast<float>(Screen::height()) - 900.0f) << "window pixels, y down";
    EXPECT_EQ(sent[1].kind, InputEvent::Kind::PointerUp);
    EXPECT_EQ(sent[1].frame, 6);
}

TEST_F(AutopilotFingerTest, ADragPressesAtTheMiddleThenMovesAndLiftsBeforeTheEdge) {
    finger.Drag(0, world, Vector2(50.0f, 0.0f));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].kind, InputEvent::Kind::PointerDown) << "a press moves nothing";
    EXPECT_EQ(sent[0].x, static_cast<float>(Screen::width()) / 2.0f);
    finger.Drag(1, world, Vector2(50.0f, 20.0f));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].kind, InputEvent::Kind::PointerMove);
    EXPECT_EQ(sent[1].x, sent[0].x + 50.0f);
    EXPECT_EQ(sent[1].y, sent[0].y - 20.0f) << "up on the screen is down in window pixels";
    // Dragging on to the right: the finger lifts before it leaves the screen, then comes back.
    for (long frame = 2; frame < 11; ++frame) {
        // Frames 2 to 10 ask for nine more steps of 50 pixels, 450 in all, on top of the 50
        // already moved.
        finger.Drag(frame, world, Vector2(50.0f, 0.0f));
    }
    bool lifted = false;
    for (const InputEvent& event : sent) {
        EXPECT_GE(event.x, 0.0f);
        EXPECT_LE(event.x, static_cast<float>(Screen::width()));
        lifted = lifted || event.kind == InputEvent::Kind::PointerUp;
    }
    EXPECT_TRUE(lifted);
    EXPECT_TRUE(finger.held()) << "pressed again at the middle";
}

TEST_F(AutopilotFingerTest, ATapWhileDraggingLiftsFirst) {
    finger.Drag(0, world, Vector2(0.0f));
    // The finger is still down from the drag, so this call spends its frame on the lift and
    // returns false; the caller has to tap again in a later frame.
    EXPECT_FALSE(finger.Tap(1, world, Vector2(10.0f, 10.0f)));
    EXPECT_FALSE(finger.held());
    EXPECT_TRUE(finger.Tap(2, world, Vector2(10.0f, 10.0f)));
}

}  // namespace
}  // namespace sky::app
