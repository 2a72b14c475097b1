/*
 * Checks the shortcuts that tween a property of a component, using small fake components in place
 * of the real UI image and camera. A shortcut reads and writes through the component's accessors
 * and files the tween under that component, so destroying the component stops it and
 * Tween::Complete can find it.
 */
#include "platform/tween/tween_shortcuts.h"

#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_test_world.h"

namespace sky {
namespace {

// Stand-ins for the UI image and the camera: only the members the shortcuts rely on.
class FakeImage : public Component {
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }

private:
    // Starts fully transparent, the state from which the fade-in test sets out.
    Color color_{1.0f, 1.0f, 1.0f, 0.0f};
};

class FakeCamera : public Component {
public:
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }

private:
    float fieldOfView_ = 60.0f;
};

class TweenShortcutsTest : public TweenTest {
protected:
    // Members are initialized in the order of declaration, so the object has to come before its
    // components.
    GameObject* object = world.CreateGameObject("ui");
    FakeImage* image = object->AddComponent<FakeImage>();
    FakeCamera* camera = object->AddComponent<FakeCamera>();
};

TEST_F(TweenShortcutsTest, ALogoFadesInAfterItsDelayAndOutAgain) {
    bool loaded = false;
    // The fade-out is created only when the fade-in completes, so its own delay counts from there:
    // 1 s delay and 1 s fade, twice, make 16 frames.
    TweenAlpha(*image, 1.0f, 1.0f).SetDelay(1.0f).SetEase(Ease::Linear).OnComplete([&] {
        TweenAlpha(*image, 0.0f, 1.0f).SetDelay(1.0f).OnComplete([&] { loaded = true; });
    });
    Frames(4);
    EXPECT_EQ(image->color().a, 0.0f);
    Frames(2);
    EXPECT_EQ(image->color().a, 0.5f);
    Frames(2);
    EXPECT_EQ(image->color().a, 1.0f);
    Frames(7);
    EXPECT_FALSE(loaded);
    Frames(1);
    EXPECT_TRUE(loaded) << "4 s in all";
    EXPECT_EQ(image->color().a, 0.0f);
}

TEST_F(TweenShortcutsTest, AnAlphaFadeKeepsTheOtherChannelsAsTheyAreChanged) {
    TweenAlpha(*image, 1.0f, 1.0f);
    Frames(1);
    // Changes red, green and blue in mid-fade. The tween must write only alpha into the current
    // color; one that stored the whole color at its start would undo this.
    image->SetColor({0.2f, 0.3f, 0.4f, image->color().a});
    Frames(3);
    EXPECT_EQ(image->color(), Color(0.2f, 0.3f, 0.4f, 1.0f));

    TweenColor(*image, Color(1, 0, 0, 0.5f), 0.5f).SetEase(Ease::Linear);
    Frames(1);
    // Halfway from (0.2, 0.3, 0.4, 1) to (1, 0, 0, 0.5) on each channel.
    EXPECT_EQ(image->color(), Color(0.6f, 0.15f, 0.2f, 0.75f));
    Frames(1);
    EXPECT_EQ(image->color(), Color(1, 0, 0, 0.5f));
}

TEST_F(TweenShortcutsTest, AFieldOfViewTweenOnRealTimeRunsDuringAPause) {
    Time::setTimeScale(0.0f);
    // Lasts exactly one frame of real time; on game time it would stay at 60 while the scale is 0.
    TweenFieldOfView(*camera, 120.0f, 0.25f).SetUpdate(UpdateOn::RealTime);
    Frames(1);
    EXPECT_EQ(camera->fieldOfView(), 120.0f);
}

TEST_F(TweenShortcutsTest, TweensOfADestroyedComponentStop) {
    const TweenHandle fade = TweenAlpha(*image, 1.0f, 1.0f);
    const TweenHandle widen = TweenFieldOfView(*camera, 90.0f, 1.0f);
    // Destroys only the image and not its object, so the camera's tween on the same object has to
    // go on.
    world.DestroyImmediate(image);
    Frames(2);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(widen.IsActive());
    EXPECT_EQ(Tween::Complete(*camera), 1);
    EXPECT_EQ(camera->fieldOfView(), 90.0f);
}

}  // namespace
}  // namespace sky
