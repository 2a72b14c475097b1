/*
 * Drives app::WindowLoop one frame at a time over a window that exists only in memory. A test
 * queues events in the fake backend and calls a frame; the loop polls the events, steps the world
 * and presents it, and the backend records the frame policy and hands back a fixed frame time. The
 * results are read from statics such as GameManager, Time and Pointer, so each run resets those
 * before its loop starts.
 */
#include "app/window_loop.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "../flow/flow_fixture.h"
#include "game/stored_progress.h"
#include "platform/input/pointer.h"
#include "platform/ui/rect_transform.h"
#include "ui/ui_manager.h"

namespace sky::test {
namespace {

// A window that exists only in memory: the test hands it the events of the next frame and it
// keeps the frame policy each frame was paced by.
class FakeWindowBackend final : public WindowBackend {
public:
    void PixelSize(int& width, int& height) const override {
        width = 540;
        height = 960;
    }
    void Attach(World&) override { ++attached; }
    // The queue is emptied as it is handed over, so an event is delivered in one frame and not
    // repeated in the next.
    void PollEvents(std::vector<WindowEvent>& events) override {
        events.insert(events.end(), next.begin(), next.end());
        next.clear();
    }
    // The returned value is the time the window reports for the frame. One eighth of a second is
    // exact in binary, so sums of frames carry no rounding error.
    float Present(World&, const FramePolicy& policy) override {
        policies.push_back(policy);
        return 0.125f;
    }
    void RunFrames(const std::function<bool()>& frame) override {
        while (frame()) {
        }
    }

    std::vector<WindowEvent> next;
    std::vector<FramePolicy> policies;
    int attached = 0;
};

// One windowed run over the fake window, in a world of its own, from a fresh process's state:
// no frame policy asked for yet, and the tutorial already seen (no page pauses on its own).
struct FakeWindowRun {
    // The defaults are written before loop.Start(), so that whatever the start asks for is not
    // overwritten. With -1 and 1 set here, a policy of 60 and 0 seen later must have come from the
    // run itself.
    explicit FakeWindowRun(app::Options runOptions) : options(std::move(runOptions)) {
        ResetFlowState();
        Pointer::Reset();
        SettingsStore::Shared().SetInt(kTutorialKey, 1);
        Application::targetFrameRate() = -1;
        Application::vSyncCount() = 1;
        loop.Start();
    }
    // A failed ASSERT_TRUE leaves just this function, so the calling test goes on and may report
    // further failures after a run that ended early.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(loop.Frame());
        }
    }
    void Send(WindowEvent event) {
        backend.next.push_back(event);
        Frames(1);
    }
    // The start screen's Play, then the rest of its 0.2 s press.
    void Play() {
        // At least one frame must have run first, so that the UI manager and the current level
        // looked up here exist.
        UIManager::Instance->OnPlayButtonClicked(
            LevelLoader::CurrentLevel->Find("Canvas/StartUI/PlayButton")
                ->GetComponent<RectTransform>());
        // Two frames of 0.125 s make 0.25 s, which outlasts the 0.2 s press; a single frame would
        // end in the middle of it.
        Frames(2);
    }

    app::Options options;
    World world;
    FakeWindowBackend backend;
    app::RunInput input;
    // Declared last because its initialiser uses the members above, which are constructed in
    // declaration order. It is therefore also destroyed first, while the window and the world
    // still exist.
    app::WindowLoop loop{options, backend, input, world};
};

app::Options SkipLogo() {
    app::Options options;
    options.skipLogo = true;
    return options;
}

class WindowLoopTest : public FlowTest {
protected:
    // Several cases end paused, with a time scale of 0. It is set back to 1 before the base class
    // tears down.
    void TearDown() override {
        Time::setTimeScale(1.0f);
        FlowTest::TearDown();
    }
};

TEST_F(WindowLoopTest, EveryStartPathPacesItsFramesAtSixtyWithoutVerticalSync) {
    struct StartPath {
        const char* name;
        bool skipLogo;
        const char* scene;
    };
    for (const StartPath path :
         {StartPath{"the logo first", false, ""}, StartPath{"--skip-logo", true, ""},
          StartPath{"--scene pawns", false, "pawns"}}) {
        SCOPED_TRACE(path.name);
        app::Options options;
        options.skipLogo = path.skipLogo;
        options.scene = path.scene;
        FakeWindowRun run(options);
        run.Frames(3);
        EXPECT_EQ(run.backend.attached, 1);
        // Three equal entries mean that the very first frame is already paced this way, not just
        // the ones after the scene has settled.
        EXPECT_EQ(run.backend.policies, std::vector<FramePolicy>(3, FramePolicy{60, 0}));
    }
}

TEST_F(WindowLoopTest, LosingTheWindowPausesOnlyDuringPlayAsThePauseButtonDoes) {
    using Kind = WindowEvent::Kind;
    struct Case {
        const char* name;
        GameState before;
        Kind event;
        GameState after;
        bool pauseScreen;
    };
    // The focus and pause key rows differ in one state: when the game is already paused, the key
    // resumes it, while losing focus must leave it paused.
    const Case cases[] = {
        {"focus lost during play", GameState::InGame, Kind::FocusLost, GameState::Paused, true},
        {"minimised during play", GameState::InGame, Kind::Minimized, GameState::Paused, true},
        {"focus lost while paused does not resume", GameState::Paused, Kind::FocusLost,
         GameState::Paused, true},
        {"focus lost on the start screen", GameState::Start, Kind::FocusLost, GameState::Start,
         false},
        {"minimised after the level ended", GameState::Finish, Kind::Minimized, GameState::Finish,
         false},
        {"the pause key during play", GameState::InGame, Kind::PauseKey, GameState::Paused, true},
        {"the pause key while paused resumes", GameState::Paused, Kind::PauseKey, GameState::InGame,
         false},
        {"the pause key on the start screen", GameState::Start, Kind::PauseKey, GameState::Start,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindowRun run(SkipLogo());
        run.Frames(1);
        // A fresh run already stands on the start screen. The other states are reached through
        // play, as in a real run, so the pause screen and time scale match the state when the
        // event arrives.
        if (c.before != GameState::Start) {
            run.Play();
        }
        if (c.before == GameState::Paused) {
            run.Send({Kind::PauseKey});
        } else if (c.before == GameState::Finish) {
            GameManager::EndGame(false);
        }
        // If the setup did not reach the intended state, the checks after the event would say
        // nothing about the event, so the test stops here.
        ASSERT_EQ(GameManager::gameState, c.before);

        run.Send({c.event});
        EXPECT_EQ(GameManager::gameState, c.after);
        EXPECT_EQ(UIManager::Instance->pauseUI->activeSelf(), c.pauseScreen);
        // The pause screen and stopped time go together, so one column of the table gives the
        // expectation for both.
        EXPECT_EQ(Time::timeScale(), c.pauseScreen ? 0.0f : 1.0f);
    }
}

TEST_F(WindowLoopTest, ThePointerFollowsTheWindowsFingerEvents) {
    FakeWindowRun run(SkipLogo());
    // Both events arrive in one frame: the press must still be seen, and the position must be that
    // of the later move. Window y runs down from the top, so 260 becomes 960 - 260 = 700.
    run.backend.next = {{WindowEvent::Kind::PointerDown, 100.0f, 200.0f},
                        {WindowEvent::Kind::PointerMove, 120.0f, 260.0f}};
    run.Frames(1);
    EXPECT_TRUE(Pointer::GetButtonDown());
    EXPECT_EQ(Pointer::position(), Vector2(120.0f, 960.0f - 260.0f)) << "y up on the screen";
    run.Send({WindowEvent::Kind::PointerUp});
    EXPECT_TRUE(Pointer::GetButtonUp());
    EXPECT_FALSE(Pointer::GetButton());
}

TEST_F(WindowLoopTest, FramesStepByTheWindowsTimeUnlessAFixedFrameTimeIsGiven) {
    // The fake window reports 0.125 s a frame; --fixed-dt replays a script at its own pace.
    for (const auto& [fixed, expected] : {std::pair<std::optional<float>, float>{{}, 0.125f},
                                          std::pair<std::optional<float>, float>{0.02f, 0.02f}}) {
        SCOPED_TRACE(fixed ? "--fixed-dt 0.02" : "the window's time");
        app::Options options = SkipLogo();
        // An empty optional leaves the frame time to the window, giving 0.125; a value of 0.02
        // must win over what the window reports.
        options.fixedDt = fixed;
        FakeWindowRun run(options);
        run.Frames(3);
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), expected);
    }
}

TEST_F(WindowLoopTest, ClosingTheWindowEndsTheRunBeforeThatFrameIsStepped) {
    FakeWindowRun run(SkipLogo());
    run.Frames(2);
    const long stepped = Time::frameCount();
    // The event is queued by hand because Send expects the frame to return true, and this one must
    // return false.
    run.backend.next = {{WindowEvent::Kind::Quit}};
    EXPECT_FALSE(run.loop.Frame());
    EXPECT_EQ(Time::frameCount(), stepped);
    // The count is still that of the two earlier frames, so the closing frame was not presented
    // either.
    EXPECT_EQ(run.backend.policies.size(), 2u);
}

}  // namespace
}  // namespace sky::test
