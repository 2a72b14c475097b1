/*
 * Drives the TweenAnimation component through whole frames of a test world and reads the animated
 * properties back. Most tests set up a component, let its first frame play it, then call
 * operations such as Restart, Kill or Complete between frames and check both the value and
 * IsPlaying. An animation begun by its first frame needs one extra frame, hence the many Frames(1
 * + n), while one restarted between frames moves in the very next frame. Linear easing and
 * quarter-second steps keep most expected positions exact.
 */
#include "platform/tween/tween_animation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/errors.h"
#include "platform/core/vector_math.h"
#include "platform/data/assets.h"
#include "platform/data/type_registry.h"
#include "platform/tween/tween_test_world.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace sky {
namespace {

// Frames are a quarter second (tween_test_world.h). The first frame runs Start, which plays an
// auto playing animation; started inside that frame, it moves from the second frame on.
class TweenAnimationTest : public TweenTest {
protected:
    // The fields are filled in before any frame runs, so the Start of the first frame already sees
    // them. Tests may still change fields on the returned reference until then. The object owns
    // the component.
    TweenAnimation& Make(TweenAnimationType type, Vector3 end, float seconds = 1.0f) {
        auto* animation = object->AddComponent<TweenAnimation>();
        animation->animationType = type;
        animation->endValue = end;
        animation->duration = seconds;
        animation->easeType = Ease::Linear;
        return *animation;
    }
    float X() const { return object->transform().localPosition().x; }

    GameObject* object = world.CreateGameObject("Wave");
};

TEST_F(TweenAnimationTest, ItsCompletionRunsAtTheLastLoopsEndAndCanRestartItToPaceALoop) {
    TweenAnimation& pacer = Make(TweenAnimationType::LocalMove, Vector3(1.0f, 0.0f, 0.0f));
    int completions = 0;
    // The listener stays attached across Restart, which is why the second run is counted too.
    pacer.onComplete.AddListener([&] {
        ++completions;
        pacer.Restart();
    });
    Frames(1 + 4);
    EXPECT_EQ(completions, 1) << "one second after its start: the first run ended";
    EXPECT_TRUE(pacer.IsPlaying()) << "restarted from its own completion";
    // The restart happened inside a frame, so the new run moves from the next one and takes four
    // full frames.
    Frames(4);
    EXPECT_EQ(completions, 2);
    pacer.Kill();
    // Long enough for two more runs, had the kill left anything going.
    Frames(8);
    EXPECT_EQ(completions, 2) << "a killed animation does not complete";
}

struct EaseCase {
    const char* ease;
    float halfway;  // x at half of the move from 0 to 4
};

TEST_F(TweenAnimationTest, AnAuthoredMoveWaitsItsDelayAndFollowsItsEasing) {
    // InQuad at half time is 0.25 and OutQuad 0.75, which over a distance of 4 gives x = 1 and x =
    // 3.
    const EaseCase cases[] = {{"Linear", 2.0f}, {"InQuad", 1.0f}, {"OutQuad", 3.0f}};
    Assets assets{std::filesystem::path(SKYHOOK_TEST_DATA) / "assets"};
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(c.ease);
        // The easing name is spliced into the authored text, so this also covers reading enums,
        // the delay and the end value from JSON.
        const auto authored = assets.BuildFromText(
            std::string(R"({"components": [{"type": "TweenAnimation", "animationType": "LocalMove",
                "endValue": [4, 0, 0], "duration": 1, "delay": 0.5, "easeType": ")") +
                c.ease + R"("}]})",
            "templates/wave.json");
        GameObject* copy = world.Instantiate(*authored);
        const auto x = [&] { return copy->transform().localPosition().x; };
        // One frame for Start and two for the half second of delay. The next two frames reach half
        // of the move, the last two its end.
        Frames(1 + 2);
        EXPECT_EQ(x(), 0.0f) << "still in the delay";
        Frames(2);
        EXPECT_EQ(x(), c.halfway);
        Frames(2);
        EXPECT_EQ(x(), 4.0f);
        EXPECT_FALSE(copy->GetComponent<TweenAnimation>()->IsPlaying());
        world.DestroyImmediate(copy);
    }
}

TEST_F(TweenAnimationTest, AYoyoGoesThereAndBackAndEndlessLoopsKeepGoing) {
    TweenAnimation& wave = Make(TweenAnimationType::LocalMove, {4, 0, 0});
    wave.loops = 2;
    wave.loopType = LoopType::Yoyo;
    // Four frames go to 4; the second loop then passes 2 and ends at 0, where the move began.
    Frames(1 + 4);
    EXPECT_EQ(X(), 4.0f);
    Frames(2);
    EXPECT_EQ(X(), 2.0f);
    Frames(2);
    EXPECT_EQ(X(), 0.0f);
    EXPECT_FALSE(wave.IsPlaying());

    // Changed after the first run has ended; Restart picks up the new loop count.
    wave.loops = kInfiniteLoops;
    wave.Restart();
    // Five full loops of four frames end at 4, since odd loops run forward. Two more frames bring
    // it halfway back, to 2.
    Frames(4 * 5 + 2);
    EXPECT_EQ(X(), 2.0f) << "on its way back in the sixth loop";
    EXPECT_TRUE(wave.IsPlaying());
}

// One row per kind: the property it animates, read as three floats, its start and its end.
struct KindCase {
    const char* name;
    TweenAnimationType type;
    // What is authored on the component, which for a punch is the offset of the push and not a
    // resting place.
    Vector3 endValue;
    std::function<Vector3(GameObject&)> read;
    Vector3 start;
    // Where the property rests after the run. A punch returns, so its end equals its start.
    Vector3 end;
};

Vector3 LocalPosition(GameObject& o) {
    return o.transform().localPosition();
}
Vector3 LocalEuler(GameObject& o) {
    return mathf::EulerAngles(o.transform().localRotation());
}

// Each row runs once to three quarters, is restarted there, plays to its end and is restarted
// again. The rows set no duration, so the frame counts rely on the default being one second.
TEST_F(TweenAnimationTest, RestartRewindsEveryKindToItsStartEvenInMidFlight) {
    const KindCase cases[] = {
        {"world move",
         TweenAnimationType::Move,
         {5, 0, 0},
         [](GameObject& o) { return o.transform().position(); },
         {11, 0, 0},
         {5, 0, 0}},
        {"local move",
         TweenAnimationType::LocalMove,
         {5, 0, 0},
         LocalPosition,
         {1, 0, 0},
         {5, 0, 0}},
        {"local rotation",
         TweenAnimationType::LocalRotate,
         {0, 90, 0},
         LocalEuler,
         {0, 0, 0},
         {0, 90, 0}},
        {"scale",
         TweenAnimationType::Scale,
         {3, 3, 3},
         [](GameObject& o) { return o.transform().localScale(); },
         {1, 1, 1},
         {3, 3, 3}},
        {"punch position",
         TweenAnimationType::PunchPosition,
         {0, 2, 0},
         LocalPosition,
         {1, 0, 0},
         {1, 0, 0}},
        {"punch rotation",
         TweenAnimationType::PunchRotation,
         {0, 0, 30},
         LocalEuler,
         {0, 0, 0},
         {0, 0, 0}},
        {"anchored position",
         TweenAnimationType::AnchorPosition,
         {50, -20, 0},
         [](GameObject& o) {
             // The anchored position has two components; a z of 0 lets it share the Vector3
             // comparison.
             return Vector3(o.GetComponent<RectTransform>()->anchoredPosition, 0);
         },
         {10, 10, 0},
         {50, -20, 0}},
        {"image alpha",
         TweenAnimationType::Fade,
         {},
         [](GameObject& o) { return Vector3(o.GetComponent<Image>()->color().a, 0, 0); },
         {1, 0, 0},
         {0, 0, 0}},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = world.CreateGameObject("Canvas");
        // The shifted parent keeps world and local space apart: local x = 1 is world x = 11, so a
        // world move that wrote local values would fail.
        parent->transform().SetPosition({10, 0, 0});
        GameObject* wave = world.CreateGameObject("Wave", &parent->transform());
        wave->transform().SetLocalPosition({1, 0, 0});
        wave->AddComponent<RectTransform>()->anchoredPosition = Vector2(10, 10);
        wave->AddComponent<Image>();
        auto* animation = wave->AddComponent<TweenAnimation>();
        animation->animationType = c.type;
        animation->endValue = c.endValue;
        animation->delay = 0.25f;
        animation->easeType = Ease::Linear;
        animation->vibrato = 3;

        // One frame for Start, one for the 0.25 s delay and three of the four moving frames.
        Frames(1 + 4);
        const Vector3 midway = c.read(*wave);  // three quarters of the way
        // Without this check a kind that never moved would pass the rewind checks below. For the
        // punches it needs a vibrato that leaves them off their start at this moment.
        EXPECT_GT(mathf::Distance(midway, c.start), 1e-3f) << "moving";
        animation->Restart();
        // No frame has run since Restart, so the start value must have been written by the call
        // itself, before the delay.
        EXPECT_LT(mathf::Distance(c.read(*wave), c.start), 1e-4f) << "rewound at once";
        Frames(1);
        EXPECT_LT(mathf::Distance(c.read(*wave), c.start), 1e-4f) << "waits its delay again";
        Frames(3);
        EXPECT_LT(mathf::Distance(c.read(*wave), midway), 1e-4f) << "plays the same way again";
        Frames(1);
        EXPECT_LT(mathf::Distance(c.read(*wave), c.end), 1e-4f);
        EXPECT_FALSE(animation->IsPlaying());

        animation->Restart();
        EXPECT_LT(mathf::Distance(c.read(*wave), c.start), 1e-4f) << "rewound after its end";
        world.DestroyImmediate(parent);
    }
}

TEST_F(TweenAnimationTest, ARelativeMoveEndsAtTheSameOffsetFromTheStartAtEveryRestart) {
    object->transform().SetLocalPosition({1, 0, 0});
    TweenAnimation& wave = Make(TweenAnimationType::LocalMove, {2, 0, 0});
    wave.isRelative = true;
    Frames(1 + 4);
    EXPECT_EQ(X(), 3.0f);
    wave.Restart();
    // Starting from 1 with an offset of 2 it ends at 3. Counting from where the first run ended
    // would give 5.
    Frames(4);
    EXPECT_EQ(X(), 3.0f) << "counts from the captured start, not from where it ended";
}

TEST_F(TweenAnimationTest, KillStopsItWhereItIsAndPlayStartsItAgainFromTheStart) {
    TweenAnimation& idle = Make(TweenAnimationType::LocalMove, {4, 0, 0});
    // An endless animation cannot finish by itself, so only Kill can be what stopped it.
    idle.loops = kInfiniteLoops;
    Frames(1 + 2);
    idle.Kill();
    EXPECT_FALSE(idle.IsPlaying());
    Frames(4);
    EXPECT_EQ(X(), 2.0f);

    idle.Play();
    // Play writes the start value at once, like Restart, without waiting for a frame.
    EXPECT_EQ(X(), 0.0f);
    Frames(1);
    // The move stands at 1 here. If this call rewound it, the next frame would show 1 again
    // instead of 2.
    idle.Play();
    Frames(1);
    EXPECT_EQ(X(), 2.0f) << "a second play leaves the running one alone";
}

TEST_F(TweenAnimationTest, CompleteJumpsToTheEnd) {
    TweenAnimation& wave = Make(TweenAnimationType::LocalMove, {4, 0, 0});
    Frames(1);
    wave.Complete();
    EXPECT_EQ(X(), 4.0f);
    EXPECT_FALSE(wave.IsPlaying());
}

TEST_F(TweenAnimationTest, AutoPlayWaitsForTheFirstFrameAndYieldsToAnEarlierOperation) {
    TweenAnimation& manual = Make(TweenAnimationType::LocalMove, {4, 0, 0});
    manual.autoPlay = false;
    Frames(2);
    EXPECT_FALSE(manual.IsPlaying());
    EXPECT_EQ(X(), 0.0f);

    GameObject* chest = world.CreateGameObject("Chest");
    auto* killed = chest->AddComponent<TweenAnimation>();
    killed->animationType = TweenAnimationType::LocalMove;
    killed->endValue = {4, 0, 0};
    // No tween exists yet, but the call still counts as an operation and cancels the auto play of
    // the coming first frame.
    killed->Kill();
    Frames(2);
    EXPECT_FALSE(killed->IsPlaying()) << "killed before its first frame: no auto play";
    EXPECT_EQ(chest->transform().localPosition().x, 0.0f);
}

TEST_F(TweenAnimationTest, OperationsAreInvokableByName) {
    TweenAnimation& wave = Make(TweenAnimationType::LocalMove, {4, 0, 0});
    wave.autoPlay = false;
    // The name carries no object; the call reaches the one TweenAnimation in this world.
    InvokeByName(world, "TweenAnimation.Play", {});
    EXPECT_TRUE(wave.IsPlaying());
    // Moves x away from 0, so that the rewind below has something to undo.
    Frames(2);
    InvokeByName(world, "TweenAnimation.Restart", {});
    EXPECT_EQ(X(), 0.0f);
    InvokeByName(world, "TweenAnimation.Complete", {});
    EXPECT_EQ(X(), 4.0f);
    InvokeByName(world, "TweenAnimation.Play", {});
    InvokeByName(world, "TweenAnimation.Kill", {});
    EXPECT_FALSE(wave.IsPlaying());
}

TEST_F(TweenAnimationTest, AUiKindWithoutItsUiPartIsAMissingReference) {
    // The object has neither an Image nor a RectTransform. Play and Restart both report that as an
    // exception, and a failed start leaves nothing playing.
    TweenAnimation& fade = Make(TweenAnimationType::Fade, {});
    fade.autoPlay = false;
    EXPECT_THROW(fade.Play(), MissingReferenceError);
    fade.animationType = TweenAnimationType::AnchorPosition;
    EXPECT_THROW(fade.Restart(), MissingReferenceError);
    EXPECT_FALSE(fade.IsPlaying());
}

TEST_F(TweenAnimationTest, ADestroyedObjectTakesItsAnimationWithIt) {
    TweenAnimation& wave = Make(TweenAnimationType::PunchScale, {1, 1, 1});
    wave.loops = kInfiniteLoops;
    Frames(1);
    // A copy of the handle, because the component behind wave is gone after the destruction and
    // must not be read any more. The endless loops rule out that the tween simply finished.
    const TweenHandle running = wave.tween();
    ASSERT_TRUE(running.IsActive());
    world.Destroy(object);
    Frames(3);
    EXPECT_FALSE(running.IsActive());
    EXPECT_EQ(tweens().activeCount(), 0u);
}

}  // namespace
}  // namespace sky
