/*
 * Gives each UI test a world with one canvas and a known screen, and drives it frame by frame.
 * Screen and Pointer are state shared by all tests, so SetUp saves the screen size and clears the
 * pointer, and TearDown undoes both. Tests build a tree with Element and ImageAt, then either call
 * ui().Layout() and inspect the result or send taps through Frame.
 */
#pragma once
// A world stepped by 1/60 s frames, with a 540x960 screen canvas (scale 0.5 from the 1080x1920
// reference) and helpers that build UI objects in a line each.
#include <gtest/gtest.h>

#include "platform/input/pointer.h"
#include "platform/platform_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace sky::testing {

// Left at its defaults, a 100x100 rect centred on its parent. Tests name the fields in designated
// initialisers, which must follow the order of declaration, so reordering them breaks the build.
struct RectDef {
    Vector2 anchorMin{0.5f};
    Vector2 anchorMax{0.5f};
    Vector2 pivot{0.5f};
    Vector2 anchoredPosition{0.0f};
    // Added to the span between the anchors: the size itself when they coincide, a margin when
    // they stretch.
    Vector2 sizeDelta{100.0f};
};

inline RectTransform* AddRect(GameObject& object, const RectDef& def) {
    auto* rect = object.AddComponent<RectTransform>();
    rect->anchorMin = def.anchorMin;
    rect->anchorMax = def.anchorMax;
    rect->pivot = def.pivot;
    rect->anchoredPosition = def.anchoredPosition;
    rect->sizeDelta = def.sizeDelta;
    return rect;
}

class UiFixture : public ::testing::Test, public test::PlatformWorld {
protected:
    void SetUp() override {
        savedWidth_ = Screen::width();
        savedHeight_ = Screen::height();
        Screen::width() = 540;
        Screen::height() = 960;
        Pointer::Reset();
        canvasObject = world.CreateGameObject("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvas = canvasObject->AddComponent<Canvas>();
    }
    void TearDown() override {
        Screen::width() = savedWidth_;
        Screen::height() = savedHeight_;
        Pointer::Reset();
    }

    GameObject* Element(GameObject* parent, const char* name, const RectDef& def) {
        GameObject* object = world.CreateGameObject(name, &parent->transform());
        AddRect(*object, def);
        return object;
    }
    // Position is the offset of the image's centre from its parent's, in canvas units: {0, 300} is
    // 150 px higher.
    Image* ImageAt(GameObject* parent, const char* name, Vector2 position, Vector2 size) {
        return Element(parent, name, {.anchoredPosition = position, .sizeDelta = size})
            ->AddComponent<Image>();
    }
    UiSystem& ui() { return world.System<UiSystem>(); }
    // One frame with the pointer pressed and/or released at a screen point (y up).
    void Frame(bool press, bool release, Vector2 at = Vector2(0.0f)) {
        Pointer::BeginFrame();
        // Pointer takes y from the top: 630 on screen is 960 - 630 = 330 here.
        const float windowY = static_cast<float>(Screen::height()) - at.y;
        Pointer::Move(at.x, windowY);
        // Press goes before release, so that both in one frame make a click.
        if (press) {
            Pointer::Press(at.x, windowY);
        }
        if (release) {
            Pointer::Release();
        }
        Frames(1);
    }

    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;

private:
    int savedWidth_ = 0;
    int savedHeight_ = 0;
};

}  // namespace sky::testing
