// The coin flights, the end screen's coin count, the wave animations and the haptics switch of
// UIManager.
#include <algorithm>
#include <cmath>
#include <string>

#include "flow/game_reference_holder.h"
#include "game/level_managers.h"
#include "platform/core/random.h"
#include "platform/core/trace.h"
#include "platform/haptics/haptics.h"
#include "platform/input/pointer.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_shortcuts.h"
#include "ui/ui_manager.h"

namespace sky {
namespace {

// Below this squared length a world position counts as none given.
constexpr float kNoPositionSquared = 1e-10f;
// Coins without a position start within this many screen pixels of the screen centre.
constexpr float kCentreSpreadPixels = 300.0f;
constexpr float kCoinPunch = 0.5f;
constexpr float kCoinPunchSeconds = 0.2f;
constexpr int kCoinPunchVibrato = 5;
constexpr float kCoinPunchElasticity = 1.0f;
constexpr float kCoinFlightSeconds = 0.9f;
constexpr float kFinalCoinSeconds = 1.0f;
constexpr float kHapticsOffAlpha = 0.4f;
constexpr float kWaveFadeDelay = 1.2f;
constexpr float kWaveFadeSeconds = 0.4f;

// The screen point a coin starts from: x right and y up in pixels, z the depth.
Vector3 CoinStart(const Vector3& worldPos) {
    if (glm::dot(worldPos, worldPos) < kNoPositionSquared) {
        const Vector2 r = Random::insideUnitCircle();
        return {static_cast<float>(Screen::width() / 2) + kCentreSpreadPixels * r.x,
                static_cast<float>(Screen::height() / 2) + kCentreSpreadPixels * r.y, 0.0f};
    }
    return LevelManagers::References().cameraComponent->WorldToScreenPoint(worldPos);
}

}  // namespace

void UIManager::SpawnMoney(Vector3 worldPos) {
    SpawnMoney(worldPos, 1);
}

void UIManager::SpawnMoney(Vector3 worldPos, int amount) {
    if (amount <= 0) {
        return;
    }
    // A large amount is still a handful of coins: each carries its share, the first ones one
    // more until the amount is shared out.
    const int coins = std::min(amount, std::max(maxCoinsPerFlight, 1));
    if (Trace::On()) {
        Trace::Emit("coin_flight", {{"amount", amount}, {"coins", coins}});
    }
    for (int i = 0; i < coins; ++i) {
        FlyCoin(worldPos, amount / coins + (i < amount % coins ? 1 : 0));
    }
}

void UIManager::FlyCoin(const Vector3& worldPos, int value) {
    const Vector3 start = CoinStart(worldPos);
    // Read once: a coin flies to where the icon is now.
    const Vector3 destination = moneyIcon->position();
    GameObject& coin = coinPool_.Take(moneyIconPrefab, gameObject(), start);
    Transform& transform = coin.transform();
    Tween::PunchScale(transform, Vector3(kCoinPunch), kCoinPunchSeconds, kCoinPunchVibrato,
                      kCoinPunchElasticity);
    moneyInFlight_ += value;
    GameObject* landed = &coin;
    const Ref<UIManager> self(this);
    Tween::Move(transform, destination, kCoinFlightSeconds).OnComplete([landed, self, value] {
        UiCopyPool::Return(*landed);
        if (UIManager* ui = self.Get()) {
            ui->moneyInFlight_ -= value;
            ui->RecountMoney(true);
            ui->CoinLanded();
        }
    });
}

void UIManager::ShowFinalCoin(int coin) {
    if (Trace::On()) {
        Trace::Emit("final_coin", {{"coin", coin}});
    }
    Text& score = *endUIScoreText;
    Text* shown = &score;
    // Filed under the text, so the count stops if the text goes first.
    Tween::Value(0.0f, static_cast<float>(coin), kFinalCoinSeconds, [shown](float value) {
        shown->text = std::to_string(std::lround(value));
    }).SetTarget(score);
}

void UIManager::PlayMainScreenWaveAnimations() {
    ++waveCounter;
    if (waveCounter % 2 != 0) {
        return;
    }
    for (const Ref<TweenAnimation>& entry : waveAnimations) {
        TweenAnimation& wave = *entry;
        auto* image = wave.gameObject().GetComponent<Image>();
        if (image == nullptr) {
            throw MissingReferenceError("the wave " + wave.gameObject().name() + " has no Image");
        }
        image->SetColor(Color(1.0f));
        // A fade still pending from the last play would cut this one short.
        Tween::Kill(*image);
        wave.Restart();
        TweenAlpha(*image, 0.0f, kWaveFadeSeconds).SetDelay(kWaveFadeDelay);
    }
    waveCounter = 0;
}

void UIManager::ChangeHapticActivate(Image* buttonImage) {
    if (buttonImage == nullptr) {
        throw MissingReferenceError("ChangeHapticActivate: no button image given");
    }
    Haptics::SetEnabled(!Haptics::IsEnabled());
    ShowHapticState(*buttonImage);
    ShowSwitchStates();
}

void UIManager::ShowHapticState(Image& buttonImage) {
    buttonImage.SetColor(Color(1.0f, 1.0f, 1.0f, Haptics::IsEnabled() ? 1.0f : kHapticsOffAlpha));
}

}  // namespace sky
