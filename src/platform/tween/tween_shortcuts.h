#pragma once
// Tweens of the common properties of components that this library does not know: any
// component with color()/SetColor(Color) (UI images, texts, material colours) gets colour and
// alpha fades, any with fieldOfView()/SetFieldOfView(float) (cameras) gets field-of-view
// tweens. A new component type needs nothing more than those two members.
//
//   TweenAlpha(*logoImage, 1.0f, 1.0f).SetDelay(1).SetEase(Ease::Linear);
//   TweenFieldOfView(camera, 120.0f, 0.3f).SetUpdate(UpdateOn::RealTime);
#include "platform/core/types.h"
#include "platform/tween/tween.h"

namespace sky {

template <class T>
concept HasColor = requires(T& component, Color color) {
    {component.color()};
    component.SetColor(color);
};

template <class T>
concept HasFieldOfView = requires(T& component, float degrees) {
    {component.fieldOfView()};
    component.SetFieldOfView(degrees);
};

template <HasColor T>
TweenHandle TweenColor(T& component, const Color& color, float duration) {
    T* c = &component;
    return Tween::To<Color>(
        component, [c] { return static_cast<Color>(c->color()); },
        [c](const Color& value) { c->SetColor(value); }, color, duration);
}

// Only the alpha moves: a colour change made meanwhile to red, green or blue is kept.
template <HasColor T>
TweenHandle TweenAlpha(T& component, float alpha, float duration) {
    T* c = &component;
    return Tween::To<float>(
        component, [c] { return static_cast<Color>(c->color()).a; },
        [c](float value) {
            Color color = c->color();
            color.a = value;
            c->SetColor(color);
        },
        alpha, duration);
}

template <HasFieldOfView T>
TweenHandle TweenFieldOfView(T& component, float degrees, float duration) {
    T* c = &component;
    return Tween::To<float>(
        component, [c] { return static_cast<float>(c->fieldOfView()); },
        [c](float value) { c->SetFieldOfView(value); }, degrees, duration);
}

}  // namespace sky
