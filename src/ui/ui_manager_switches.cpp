// The sound switch and how the level's switch buttons show both switches (the switches are
// the engine's, on at every start and never stored; the buttons are the level's), and the
// clink of landing coins.
#include "platform/audio/audio.h"
#include "platform/core/errors.h"
#include "platform/core/time.h"
#include "platform/haptics/haptics.h"
#include "platform/ui/image.h"
#include "ui/ui_manager.h"

namespace sky {
namespace {

constexpr float kSwitchOffAlpha = 0.4f;

void ShowSwitch(const Ref<Image>& button, bool on) {
    if (Image* image = button.Get()) {
        image->SetColor(Color(1.0f, 1.0f, 1.0f, on ? 1.0f : kSwitchOffAlpha));
    }
}

}  // namespace

void UIManager::ChangeSoundActivate(Image* buttonImage) {
    if (buttonImage == nullptr) {
        throw MissingReferenceError("ChangeSoundActivate: no button image given");
    }
    Audio::SetEnabled(!Audio::IsEnabled());
    buttonImage->SetColor(Color(1.0f, 1.0f, 1.0f, Audio::IsEnabled() ? 1.0f : kSwitchOffAlpha));
    ShowSwitchStates();
}

void UIManager::CoinLanded() {
    if (coinSoundFrame_ == Time::frameCount()) {
        return;
    }
    coinSoundFrame_ = Time::frameCount();
    Audio::Play(coinSound);
}

void UIManager::ShowSwitchStates() {
    ShowSwitch(hapticsButtonImage, Haptics::IsEnabled());
    ShowSwitch(pauseHapticsButtonImage, Haptics::IsEnabled());
    ShowSwitch(soundButtonImage, Audio::IsEnabled());
    ShowSwitch(pauseSoundButtonImage, Audio::IsEnabled());
}

}  // namespace sky
