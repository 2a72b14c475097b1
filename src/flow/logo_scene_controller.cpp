/*
 * Plays the logo as a chain of completion callbacks: Start fades in, its end calls FadeOut, and
 * the end of that loads the next scene. The callbacks capture this, so the controller has to
 * outlive both tweens.
 */
#include "flow/logo_scene_controller.h"

#include "flow/frame_policy.h"
#include "platform/core/time.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_shortcuts.h"

namespace sky {
namespace {

constexpr int kTweenCapacity = 250;
constexpr int kSequenceCapacity = 25;
constexpr float kFadeSeconds = 1.0f;
constexpr float kFadeDelaySeconds = 1.0f;

}  // namespace

void LogoSceneController::Awake() {
    RequestGameFramePolicy();
    // The tweening library's defaults live in its code: reserving its room is all it needs.
    Tween::SetCapacity(kTweenCapacity, kSequenceCapacity);
}

void LogoSceneController::Start() {
    TweenAlpha(*logoImage, 1.0f, kFadeSeconds)
        .SetDelay(kFadeDelaySeconds)
        .SetEase(Ease::Linear)
        .OnComplete([this] { FadeOut(); });
}

void LogoSceneController::FadeOut() {
    TweenAlpha(*logoImage, 0.0f, kFadeSeconds)
        .SetDelay(kFadeDelaySeconds)
        .SetEase(Ease::OutQuad)
        .OnComplete([this] { LoadNextScene(); });
}

void LogoSceneController::LoadNextScene() {
    // Relative to the active scene: from build index 0 it loads 1. The logo scene therefore needs
    // a scene after it in the build order.
    world()->LoadScene(world()->activeSceneBuildIndex() + 1);
}

}  // namespace sky
