/*
 * Feeds a scripted pointer to InputHandler one frame at a time and checks the swerve, swipe and
 * press edges it reports. Frame opens a pointer frame, lets the test put events into it and then
 * steps the world, so the handler meets those events in the same step. The results are read
 * through static calls and describe the latest step, so a test must read them before it runs the
 * next frame. The pointer is static too, which is why it is reset on both sides of a test.
 */
#include "player/input_handler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/time.h"
#include "platform/input/pointer.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

// Feeds the pointer in screen pixels (y up, as the handler reports them) and steps frames of
// an eighth of a second, exact in binary, so stroke times land exactly on the thresholds.
class InputHandlerTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.125f;

    void SetUp() override {
        // The reset comes before the handler exists: a finger left down by an earlier test would
        // otherwise be taken as the start of a stroke.
        Pointer::Reset();
        handler = world.CreateGameObject("Input")->AddComponent<InputHandler>();
    }
    void TearDown() override { Pointer::Reset(); }

    // The pointer counts y from the top of the window and the handler from the bottom. On a screen
    // 1000 high, y 400 is fed as 600.
    static float WindowY(float y) { return static_cast<float>(Screen::height()) - y; }
    static void Down(float x, float y) { Pointer::Press(x, WindowY(y)); }
    static void MoveTo(float x, float y) { Pointer::Move(x, WindowY(y)); }
    static void Up() { Pointer::Release(); }

    void Frame(const std::function<void()>& feed = {}) {
        // BeginFrame has to come before the feed, so that the events fed belong to the frame that
        // is stepped below. With no feed the finger stays as it was.
        Pointer::BeginFrame();
        if (feed) {
            feed();
        }
        world.Step(kFrame);
    }
    // Presses at (x, y), holds for `frames` frames, then moves by (dx, dy) and lifts in the
    // release frame: the stroke ends (frames + 1) frames after its press.
    void Stroke(float x, float y, float dx, float dy, int frames) {
        Frame([&] { Down(x, y); });
        for (int i = 0; i < frames; ++i) {
            Frame();
        }
        // Move and lift share one frame, so the whole distance is covered at the very end. With
        // frames = 3 that is 4 x 0.125 = 0.5 s after the press.
        Frame([&] {
            MoveTo(x + dx, y + dy);
            Up();
        });
    }

    World world;
    InputHandler* handler = nullptr;
};

// A move of 2 pixels gives nothing, while 2.5 gives the full 2.5 and not just the excess. In (1,
// 30) x stays at zero although y counts. The direction is the sign of the reported delta.
TEST_F(InputHandlerTest, SwerveIgnoresMovesUpToTheThresholdPerAxis) {
    struct Case {
        float dx, dy;
        float deltaX, deltaY;
        float directionX, directionY;
    };
    const Case cases[] = {
        {2, 0, 0, 0, 0, 0},   {3, 0, 3, 0, 1, 0}, {-5, 0, -5, 0, -1, 0},
        {0, -2, 0, 0, 0, 0},  {0, 4, 0, 4, 0, 1}, {2.5f, -2.5f, 2.5f, -2.5f, 1, -1},
        {1, 30, 0, 30, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "move " << c.dx << ", " << c.dy);
        Frame([] { Down(200, 400); });
        Frame([&] { MoveTo(200 + c.dx, 400 + c.dy); });
        EXPECT_EQ(InputHandler::SwerveDeltaX(), c.deltaX);
        EXPECT_EQ(InputHandler::SwerveDeltaY(), c.deltaY);
        EXPECT_EQ(InputHandler::SwerveDirectionX(), c.directionX);
        EXPECT_EQ(InputHandler::SwerveDirectionY(), c.directionY);
        // The next frame measures from where this one left the finger.
        Frame([&] { MoveTo(200 + 2 * c.dx, 400 + 2 * c.dy); });
        // The same move was repeated from the new spot, so the same delta comes back. Measured
        // from the press, the second case would give 6 instead of 3.
        EXPECT_EQ(InputHandler::SwerveDeltaX(), c.deltaX);
        // Lifts the finger so that the next case begins a stroke of its own.
        Frame(Up);
    }
}

TEST_F(InputHandlerTest, ThePressFrameHasNoSwerveWhereverTheFingerLands) {
    Frame([] { Down(100, 100); });
    Frame([] { MoveTo(110, 100); });
    Frame(Up);
    // The old stroke ended at (110, 100), so a delta against it would be (290, 600). The press
    // takes the landing point as its new base instead.
    Frame([] { Down(400, 700); });
    EXPECT_EQ(InputHandler::SwerveDeltaX(), 0.0f);
    EXPECT_EQ(InputHandler::SwerveDeltaY(), 0.0f);
    EXPECT_TRUE(InputHandler::IsFingerDown());
    EXPECT_TRUE(InputHandler::IsFingerHold());
    EXPECT_EQ(InputHandler::FingerPosition(), (Vector3{400, 700, 0}));
    Frame([] { MoveTo(420, 700); });
    EXPECT_EQ(InputHandler::SwerveDeltaX(), 20.0f);
}

TEST_F(InputHandlerTest, AReleaseStopsTheSwerveWithTheFinger) {
    Frame([] { Down(100, 100); });
    Frame([] { MoveTo(120, 130); });
    ASSERT_EQ(InputHandler::SwerveDeltaX(), 20.0f);
    Frame([] {
        // These 40 pixels arrive in the frame of the lift and are dropped, although the finger
        // really moved.
        MoveTo(160, 170);
        Up();
    });
    EXPECT_TRUE(InputHandler::IsFingerUp());
    EXPECT_EQ(InputHandler::SwerveDeltaX(), 0.0f);
    EXPECT_EQ(InputHandler::SwerveDeltaY(), 0.0f);
    Frame();
    EXPECT_EQ(InputHandler::SwerveDeltaX(), 0.0f);
}

// A swipe needs a release less than 1 s after the press and more than 100 pixels of travel on an
// axis. Both limits are exclusive: 7 held frames make 8 x 0.125 = 1 s and give nothing, and so
// does a travel of exactly 100.
TEST_F(InputHandlerTest, AQuickLongStrokeSwipesOnEachAxisItCrosses) {
    struct Case {
        const char* what;
        float dx, dy;
        int holdFrames;  // the release comes (holdFrames + 1) eighths of a second after the press
        Vector2 expected;
    };
    const Case cases[] = {
        {"a tap", 0, 0, 0, {0, 0}},
        {"right and a little up in 0.5 s", 150, 30, 3, {1, 0}},
        {"the same in 1.25 s", 150, 30, 9, {0, 0}},
        {"the same in exactly 1 s", 150, 30, 7, {0, 0}},
        {"exactly the threshold", 100, -100, 3, {0, 0}},
        {"just past it", -100.5f, 100.5f, 3, {-1, 1}},
        {"diagonal", 150, -150, 0, {1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stroke(300, 500, c.dx, c.dy, c.holdFrames);
        EXPECT_EQ(InputHandler::SwipeDirection(), c.expected);
        EXPECT_EQ(InputHandler::SwipeRight(), c.expected.x > 0);
        EXPECT_EQ(InputHandler::SwipeLeft(), c.expected.x < 0);
        EXPECT_EQ(InputHandler::SwipeUp(), c.expected.y > 0);
        EXPECT_EQ(InputHandler::SwipeDown(), c.expected.y < 0);
        Frame();
        EXPECT_EQ(InputHandler::SwipeDirection(), Vector2(0, 0)) << "the next tick clears it";
    }
}

TEST_F(InputHandlerTest, StrokesAreTimedInRealTimeWhateverTheTimeScale) {
    for (float scale : {0.0f, 0.2f}) {
        SCOPED_TRACE(scale);
        // A duration in scaled time would be 0 at scale 0, and the 1.25 s stroke would shrink to
        // 0.25 s at scale 0.2. Both slow strokes would then pass as quick ones.
        Time::setTimeScale(scale);
        Stroke(300, 500, 150, 0, 3);
        EXPECT_TRUE(InputHandler::SwipeRight()) << "a quick stroke swipes during a pause";
        Stroke(300, 500, 150, 0, 9);
        EXPECT_FALSE(InputHandler::SwipeRight()) << "a slow one does not";
    }
}

TEST_F(InputHandlerTest, PressListenersHearEveryPressAndRelease) {
    std::vector<bool> heard;
    // The callback holds a reference to the local vector, so it has to be removed before the
    // vector goes out of scope.
    const Callback<bool> listener([&](bool pressed) { heard.push_back(pressed); });
    InputHandler::AddPressListener(listener);
    Frame([] { Down(10, 10); });
    Frame();
    Frame(Up);
    Frame();
    // Four frames but two edges: the held frame and the idle one add nothing.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_TRUE(InputHandler::RemovePressListener(listener));
    Frame([] { Down(10, 10); });
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(InputHandlerTest, BothEdgesInOneFrameAreHandledInTheOrderTheyHappened) {
    std::vector<bool> heard;
    const Callback<bool> listener([&](bool pressed) { heard.push_back(pressed); });
    InputHandler::AddPressListener(listener);

    // A click between two frames: the press and its release.
    Frame([] {
        Down(100, 100);
        Up();
    });
    // The finger is up both before and after this frame, so comparing the two states would miss
    // the click. The edges themselves have to be followed.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(InputHandler::SwipeDirection(), Vector2(0, 0));

    // A lift and a new touch far away: the old stroke ends where it was last seen, so the jump
    // is neither a swipe nor a swerve.
    heard.clear();
    Frame([] { Down(100, 100); });
    Frame([] { MoveTo(120, 100); });
    Frame([] {
        Up();
        Down(500, 100);
    });
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
    // From 120 to 500 is 380 pixels within 0.25 s, enough for a swipe if both touches were joined.
    // The old stroke covered just 20.
    EXPECT_EQ(InputHandler::SwipeDirection(), Vector2(0, 0));
    EXPECT_EQ(InputHandler::SwerveDeltaX(), 0.0f);
    Frame([] { MoveTo(510, 100); });
    EXPECT_EQ(InputHandler::SwerveDeltaX(), 10.0f);
    InputHandler::RemovePressListener(listener);
}

TEST_F(InputHandlerTest, ANewHandlerStartsCleanAndTakesAHeldFingerAsAStrokeStart) {
    Frame([] { Down(100, 100); });
    Frame([] { MoveTo(150, 100); });
    ASSERT_EQ(InputHandler::SwerveDeltaX(), 50.0f);

    // The first world stays alive but is not stepped again, so the static values read from here on
    // come from the second handler.
    World next;
    next.CreateGameObject("Input")->AddComponent<InputHandler>();
    EXPECT_EQ(InputHandler::SwerveDeltaX(), 0.0f);
    // Stepped by hand, because Frame would step the first world. The finger is still down at x
    // 150, and this step takes that as its base, so the later move to 160 gives 10.
    Pointer::BeginFrame();
    next.Step(kFrame);
    EXPECT_EQ(InputHandler::SwerveDeltaX(), 0.0f) << "no jump from the origin";
    Pointer::BeginFrame();
    MoveTo(160, 100);
    next.Step(kFrame);
    EXPECT_EQ(InputHandler::SwerveDeltaX(), 10.0f);
}

}  // namespace
}  // namespace sky
