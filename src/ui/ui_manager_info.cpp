// The typed banner and the information page of UIManager.
#include <string>

#include "platform/core/trace.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_shortcuts.h"
#include "ui/ui_manager.h"

namespace sky {
namespace {

constexpr float kBannerAlpha = 0.65f;
constexpr float kBannerFadeSeconds = 0.4f;
constexpr float kBannerTypingDelay = 0.6f;
constexpr float kBannerHoldSeconds = 2.0f;
constexpr float kInfoScaleSeconds = 0.5f;

// The length of the UTF-8 sequence that starts at text[at]: a letter is typed whole, never
// as a broken half of one.
std::size_t LetterLength(const std::string& text, std::size_t at) {
    std::size_t length = 1;
    while (at + length < text.size() &&
           (static_cast<unsigned char>(text[at + length]) & 0xC0u) == 0x80u) {
        ++length;
    }
    return length;
}

}  // namespace

void UIManager::ShowInGameInfo(std::string infoText, Color bgColor) {
    if (Trace::On()) {
        Trace::Emit("banner",
                    {{"text", infoText}, {"color", {bgColor.r, bgColor.g, bgColor.b, bgColor.a}}});
    }
    Image& panel = *inGameInfoPanel;
    Text& text = *inGameInfoText;
    StopRoutine(inGameInfoCoroutine);
    text.text.clear();
    // The old banner's fades go with it, so that they cannot write over the new one.
    Tween::Kill(panel);
    panel.SetColor(Color(bgColor.r, bgColor.g, bgColor.b, 0.0f));
    TweenAlpha(panel, kBannerAlpha, kBannerFadeSeconds);
    inGameInfoCoroutine = StartRoutine(InGameInfoCoroutine(std::move(infoText)));
}

Routine UIManager::InGameInfoCoroutine(std::string infoText) {
    co_await WaitForSeconds(kBannerTypingDelay);
    for (std::size_t at = 0; at < infoText.size();) {
        const std::size_t length = LetterLength(infoText, at);
        inGameInfoText->text.append(infoText, at, length);
        at += length;
        co_await textWaitDelay;
    }
    co_await WaitForSeconds(kBannerHoldSeconds);
    inGameInfoText->text.clear();
    TweenAlpha(*inGameInfoPanel, 0.0f, kBannerFadeSeconds);
}

void UIManager::ShowInfo(std::string info, bool canClose, float delay) {
    // An earlier page's pending self-closing is finished first: left for later it would hide
    // the page opened now.
    if (closeInfoTween.IsActive()) {
        closeInfoTween.Complete();
    }
    RectTransform& panel = *infoBg;
    infoText->text = std::move(info);
    infoUI->SetActive(true);
    Tween::Scale(panel.transform(), 1.0f, kInfoScaleSeconds);
    infoClosePage->SetActive(canClose);
    if (!canClose) {
        return;
    }
    // The grow tween reads its start when it first runs: it grows the panel from nothing.
    panel.SetLocalScale(Vector3(0.0f));
    closeInfoTween =
        Tween::Scale(panel.transform(), 0.0f, kInfoScaleSeconds).SetDelay(delay).OnComplete([this] {
            CloseInfoPage();
        });
}

void UIManager::CloseInfoPage() {
    if (closeInfoTween.IsActive()) {
        // Its completion comes back here once more and hides the page.
        closeInfoTween.Complete();
    }
    infoUI->SetActive(false);
}

}  // namespace sky
