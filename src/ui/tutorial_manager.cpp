/*
 * Shows tutorial pages on one shared panel and pauses the game while they are open. A single page
 * is shown directly; a sequence is stored in tutorialList and passes through the same code one
 * page at a time, with CloseTutorialPage fetching the next until the list is empty. A single page
 * opened in mid-sequence leaves that list alone, so closing it carries on with the pages still
 * waiting. Start must read the text box's authored place before any page moves it.
 */
#include "ui/tutorial_manager.h"

#include "flow/game_manager.h"
#include "flow/level_loader.h"
#include "game/stored_progress.h"
#include "platform/core/errors.h"
#include "platform/core/trace.h"
#include "platform/graphics/camera.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"

namespace sky {
namespace {

constexpr float kResumeSeconds = 1.0f;

// The text's box, whose anchored position the pages move.
RectTransform& TextBox(Text& text) {
    RectTransform* box = RectTransform::Of(text.gameObject());
    if (box == nullptr) {
        throw MissingReferenceError("the tutorial text " + text.gameObject().name() +
                                    " has no RectTransform");
    }
    return *box;
}

}  // namespace

// Adding and removing both build the callback here, so what is removed matches what was
// registered.
Callback<LevelLoadType> TutorialManager::LevelLoadedCallback() {
    return Callback<LevelLoadType>::Of<&TutorialManager::OnLevelLoaded>(this);
}

void TutorialManager::Start() {
    // Only the key's presence counts, so a stored 0 would end the tutorial as well as a 1.
    if (SettingsStore::Shared().HasKey(kTutorialKey)) {
        return;
    }
    // Has to come before StartTutorial: once a page has moved the box, its authored position can
    // no longer be read from it.
    defaultTextAnchorPosition = TextBox(*tutorialText).anchoredPosition;
    LevelLoader::AddOnLevelLoadedListener(LevelLoadedCallback());
    listening_ = true;
    StartTutorial();
}

void TutorialManager::OnDestroy() {
    // Without this, a manager destroyed before the next load would leave a callback to itself in
    // the loader.
    if (listening_) {
        LevelLoader::RemoveOnLevelLoadedListener(LevelLoadedCallback());
        listening_ = false;
    }
}

void TutorialManager::StartTutorial() {
    if (tutorialPrefab) {
        world()->Instantiate(*tutorialPrefab, &transform());
    }
}

void TutorialManager::OnLevelLoaded(LevelLoadType /*loadType*/) {
    SettingsStore::Shared().SetInt(kTutorialKey, 1);
    LevelLoader::RemoveOnLevelLoadedListener(LevelLoadedCallback());
    listening_ = false;
}

void TutorialManager::ShowTutorialInfo(std::span<const TutorialInfo> pages) {
    if (!tutorialList) {
        tutorialList.emplace();
    }
    // Into the storage of the last sequence: a sequence allocates once at most.
    tutorialList->assign(pages.begin(), pages.end());
    ShowNextTutorialInfo();
}

void TutorialManager::ShowTutorialInfo(std::vector<TutorialInfo>&& pages) {
    tutorialList = std::move(pages);
    ShowNextTutorialInfo();
}

void TutorialManager::ShowNextTutorialInfo() {
    // CloseTutorialPage tests the list before it calls, so this catches a caller that passed an
    // empty sequence.
    if (!tutorialList || tutorialList->empty()) {
        throw IndexOutOfRangeError("a tutorial sequence with no page left to show");
    }
    // A copy: the page must outlive its place in the list.
    const TutorialInfo page = tutorialList->front();
    // Removed before it is shown, so a listener that closes the page at once gets the next one.
    // With three pages, two are left while the first is open.
    tutorialList->erase(tutorialList->begin());
    ShowTutorialInfo(page);
}

void TutorialManager::ShowTutorialInfo(const TutorialInfo& tutorialInfo) {
    // A negative value turns into a huge one, so the single test below refuses both -1 and 3,
    // before any widget has changed.
    const auto position = static_cast<std::size_t>(tutorialInfo.textPosition);
    // Level data may hold enumeration values without a name; such a page is not shown at all.
    if (position >= std::size(textAlignments)) {
        throw OutOfRangeError("textPosition");
    }
    Text& text = *tutorialText;
    text.text = tutorialInfo.text;
    TextBox(text).anchoredPosition =
        tutorialInfo.changeTextPadding ? tutorialInfo.textPadding : defaultTextAnchorPosition;
    text.alignment = textAlignments[position];
    tutorialPanel->SetActive(true);
    PlaceMask(tutorialInfo);
    fullscreenCloseTutorialPanel->SetActive(!tutorialInfo.clickMaskToClose);
    areaCloseTutorialPanel->SetActive(tutorialInfo.clickMaskToClose);
    GameManager::GamePauseState(true, false, kResumeSeconds);
    if (Trace::On()) {
        nlohmann::json fields = {{"text", tutorialInfo.text}};
        if (const Transform* target = tutorialInfo.targetObject.Get();
            target != nullptr && tutorialInfo.showMask) {
            fields["target"] = target->gameObject().name();
        }
        Trace::Emit("tutorial_page", std::move(fields));
    }
    // Last, so that listeners find the page in place and the game paused.
    OnEnterTutorialPage.Invoke();
}

void TutorialManager::PlaceMask(const TutorialInfo& page) {
    RectTransform& mask = *maskTransform;
    if (!page.showMask) {
        mask.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 0.0f);
        mask.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 0.0f);
        return;
    }
    if (Transform* target = page.targetObject.Get()) {
        // A HUD element's position is used as it is, while a level object must be projected to the
        // screen first. Either is read once, and the window does not follow a target that moves
        // later.
        if (RectTransform* hud = RectTransform::Of(target->gameObject())) {
            mask.SetPosition(hud->position());
        } else {
            Camera* camera = Camera::main();
            if (camera == nullptr) {
                throw MissingReferenceError("a tutorial page frames " +
                                            target->gameObject().name() +
                                            " but there is no main camera");
            }
            mask.SetPosition(camera->WorldToScreenPoint(target->position()));
        }
    } else {
        mask.anchoredPosition = page.maskPosition;
    }
    mask.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, page.maskScale.x);
    mask.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, page.maskScale.y);
}

void TutorialManager::CloseTutorialPage() {
    RectTransform& mask = *maskTransform;
    // Must precede the next page: its maskPosition is then measured from the parent's centre.
    mask.anchorMin = Vector2(0.5f);
    mask.anchorMax = Vector2(0.5f);
    if (tutorialList && !tutorialList->empty()) {
        ShowNextTutorialInfo();
        // Comes after the new page's own OnEnterTutorialPage.
        OnTutorialPageChanged.Invoke();
        return;
    }
    tutorialPanel->SetActive(false);
    GameManager::GamePauseState(false, true, kResumeSeconds);
    OnCloseTutorialPage.Invoke();
}

// These members are static and outlive every manager. The stored "Tutorial" flag is not touched.
void TutorialManager::Reset() {
    SetInstance(nullptr);
    OnEnterTutorialPage.Clear();
    OnTutorialPageChanged.Clear();
    OnCloseTutorialPage.Clear();
}

}  // namespace sky
