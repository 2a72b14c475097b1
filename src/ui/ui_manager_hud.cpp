// The HUD and the animation and haptic primitives of UIManager.
#include <algorithm>
#include <string>

#include "flow/level_loader.h"
#include "platform/core/trace.h"
#include "platform/haptics/haptics.h"
#include "platform/tween/tween.h"
#include "ui/ui_manager.h"

namespace sky {
namespace {

constexpr float kHostagePulseScale = 2.0f;
constexpr float kHostagePulseSeconds = 0.4f;
constexpr float kMoneyPulseScale = 1.1f;
constexpr float kMoneyPulseSeconds = 0.4f;
constexpr int kPunchVibrato = 10;
constexpr float kPunchElasticity = 1.0f;

// Turns a null argument into a MissingReferenceError that carries the caller's message, so the
// failure names the primitive that was called.
GameObject& Checked(GameObject* object, const char* what) {
    if (object == nullptr) {
        throw MissingReferenceError(what);
    }
    return *object;
}

}  // namespace

void UIManager::ShowStage() {
    endUILevelText->text = levelTextWriting;
    currentLevelText->text = std::to_string(LevelLoader::GameLevel());
    // The two texts above must be assigned, as they are written without a check; this caption is
    // optional, and a layout without one is skipped.
    if (Text* caption = startLevelText.Get()) {
        caption->text = "LEVEL " + std::to_string(LevelLoader::GameLevel());
    }
}

// Shows the first count icons and hides the rest: with five icons and a count of 2, icons 0 and 1
// stay on. Zero or less hides them all, and a count above the number of icons shows them all.
// Sprites are not touched, so an icon already swapped by DecreaseHostage keeps its collected
// sprite.
void UIManager::ShowHostages(int count) {
    for (std::size_t i = 0; i < hostageImages.size(); ++i) {
        hostageImages[i]->gameObject().SetActive(static_cast<int>(i) < count);
    }
}

void UIManager::DecreaseHostage(int index) {
    // An index without an icon is ignored and changes nothing on the HUD.
    if (index < 0 || static_cast<std::size_t>(index) >= hostageImages.size()) {
        return;
    }
    Image& icon = *hostageImages[static_cast<std::size_t>(index)];
    icon.sprite = collectedHostage;
    Tween::Scale(icon.transform(), kHostagePulseScale, kHostagePulseSeconds)
        .SetLoops(2, LoopType::Yoyo);
}

void UIManager::ShieldButtonActive(bool isActive) {
    shieldButton->SetActive(isActive);
}

void UIManager::BombButtonActive(bool isActive) {
    bombButton->SetActive(isActive);
}

// The balance is stored before the recount because landing coins call RecountMoney again later and
// work from the stored value.
void UIManager::ShowMoney(int value, bool withAnimation) {
    moneyBalance_ = value;
    RecountMoney(withAnimation);
}

// With the counter at 100, a flight of 30 followed by ShowMoney(130) gives 130 - 30 = 100, so
// nothing changes yet. When a coin carrying 3 lands, 27 are left in the air and the counter moves
// to 103, and so on up to 130.
void UIManager::RecountMoney(bool withAnimation) {
    int shown = moneyBalance_;
    // The first value and any drop below the shown one skip the hold-back: going from 100 to 60
    // shows 60 at once, even with coins in the air.
    if (isMoneyShown_ && moneyBalance_ >= moneyShown_) {
        const long long landed = static_cast<long long>(moneyBalance_) - moneyInFlight_;
        // If the flight's money was never earned, landed falls below the shown value and the
        // maximum keeps the counter still. The result lies between the shown value and the
        // balance, so it fits an int.
        shown = static_cast<int>(std::max<long long>(moneyShown_, landed));
    }
    // An unchanged value causes no trace and no pulse. The flag lets a first value of 0 through,
    // although moneyShown_ also starts at 0.
    if (isMoneyShown_ && shown == moneyShown_) {
        return;
    }
    isMoneyShown_ = true;
    moneyShown_ = shown;
    Text& counter = *moneyText;
    counter.text = std::to_string(shown);
    if (Trace::On()) {
        Trace::Emit("money_shown", {{"value", shown}});
    }
    if (!withAnimation) {
        return;
    }
    // Completing the running pulse first brings the counter back to its resting size, so
    // overlapping changes never leave it enlarged.
    if (moneyTween.IsActive()) {
        moneyTween.Complete();
    }
    moneyTween = Tween::Scale(counter.transform(), kMoneyPulseScale, kMoneyPulseSeconds)
                     .SetLoops(2, LoopType::Yoyo);
}

void UIManager::PlayHaptics(HapticStyle hapticType) {
    if (Haptics::IsSupported()) {
        Haptics::Play(hapticType);
    }
}

// The activity is set with or without the punch; affectDegree and animationTime matter only when
// the punch is played.
void UIManager::SetActivityOfUI(GameObject* referenceGameobject, bool isActive,
                                bool playPunchAnimation, float affectDegree, float animationTime) {
    GameObject& object = Checked(referenceGameobject, "SetActivityOfUI: no object given");
    if (playPunchAnimation) {
        PlayPunchAnimation(&object, affectDegree, animationTime);
    }
    object.SetActive(isActive);
}

TweenHandle UIManager::PlayPunchAnimation(GameObject* referenceGameobject, float affectDegree,
                                          float animationTime, TweenCallback tweenCallback) {
    GameObject& object = Checked(referenceGameobject, "PlayPunchAnimation: no object given");
    TweenHandle punch = Tween::PunchScale(object.transform(), Vector3(affectDegree), animationTime,
                                          kPunchVibrato, kPunchElasticity)
                            .SetEase(Ease::Linear);
    if (tweenCallback) {
        punch.OnComplete(std::move(tweenCallback));
    }
    return punch;
}

// scaleDegree is the target scale itself, not an offset as in PlayPunchAnimation, and the object
// stays at that size when the tween ends.
TweenHandle UIManager::PlayScaleAnimation(GameObject* referenceGameobject, float scaleDegree,
                                          float scaleTime, TweenCallback animationCallback) {
    GameObject& object = Checked(referenceGameobject, "PlayScaleAnimation: no object given");
    TweenHandle scale =
        Tween::Scale(object.transform(), scaleDegree, scaleTime).SetEase(Ease::Linear);
    if (animationCallback) {
        scale.OnComplete(std::move(animationCallback));
    }
    return scale;
}

void UIManager::UpdateText(Text* referenceText, std::string updatedText) {
    if (referenceText == nullptr) {
        throw MissingReferenceError("UpdateText: no text given");
    }
    referenceText->text = std::move(updatedText);
}

}  // namespace sky
