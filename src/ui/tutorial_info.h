#pragma once
// TutorialInfo: one tutorial page, authored in the level design and copied wherever it goes.
//
//   text               what the page says
//   showMask           a clear window over the dimmed screen; without it the window has size
//                      zero and the whole screen is dimmed
//   clickMaskToClose   the page closes only by a tap inside the window (else a tap anywhere)
//   targetObject       what the window is centred on: an object of the level (projected
//                      through the main camera) or a HUD element; empty: maskPosition
//   maskPosition       the window's anchored position when there is no target
//   maskScale          the window's width and height, in UI reference units
//   textPosition       bottom, middle or top of the text box
//   changeTextPadding  the text box at textPadding instead of where it is authored
#include <string>

#include "platform/core/types.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"
#include "ui/tutorial_text_position.h"

namespace sky {

struct TutorialInfo {
    std::string text;
    bool showMask = false;
    bool clickMaskToClose = false;
    Ref<Transform> targetObject;
    Vector2 maskPosition{0.0f};
    Vector2 maskScale{0.0f};
    TutorialTextPosition textPosition = TutorialTextPosition::Bottom;
    bool changeTextPadding = false;
    Vector2 textPadding{0.0f};
};

}  // namespace sky
