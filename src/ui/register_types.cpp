/*
 * Describes the UI's types to the type registry by name, so that level data can fill their fields
 * and event bindings can call their methods. RegisterUiTypes opens the "ui" folder first, then
 * declares the components, the page struct and two enumerations, each class as one chain of fields
 * and operations. Members left out of a chain, such as the hostages that HostageArrows finds or
 * the page list of TutorialManager, are run-time state that the registry does not offer to data.
 * Marks such as NonNull turn what the classes' code takes for granted into a rule for the data.
 */
#include "ui/register_types.h"

#include "platform/data/type_registry.h"
#include "ui/cutout_mask_ui.h"
#include "ui/hostage_arrows.h"
#include "ui/tutorial_controller.h"
#include "ui/tutorial_info.h"
#include "ui/tutorial_manager.h"
#include "ui/tutorial_trigger.h"
#include "ui/ui_manager.h"

namespace sky {
namespace {

// TutorialManager uses the value as an index into its three text alignments: Mid is 1 and gives
// MiddleCenter. A further position needs a row here and an alignment there, or its pages end in an
// OutOfRangeError.
constexpr EnumName<TutorialTextPosition> kTutorialTextPositionNames[] = {
    {"Bottom", TutorialTextPosition::Bottom},
    {"Mid", TutorialTextPosition::Mid},
    {"Top", TutorialTextPosition::Top},
};

// Pairs each spelling with its enumerator. A style without a row has no name for data to use, even
// though code can still pass the enumerator itself, as UIManager does with MediumImpact.
constexpr EnumName<HapticStyle> kHapticStyleNames[] = {
    {"LightImpact", HapticStyle::LightImpact}, {"MediumImpact", HapticStyle::MediumImpact},
    {"RigidImpact", HapticStyle::RigidImpact}, {"SoftImpact", HapticStyle::SoftImpact},
    {"Success", HapticStyle::Success},
};

}  // namespace

// NonNull, Required and ArgRange qualify the Field or Op just before them, so an entry inserted
// between the two would take over the mark. The names are plain strings: renaming a C++ member
// does not change them, and level data written with the old name still fits.
void RegisterUiTypes(TypeRegistry& registry) {
    // Nothing is declared before this test, so when the folder is not opened the function leaves
    // without a half-registered set of types.
    if (!registry.BeginFolder("ui")) {
        return;
    }
    // Adds no fields or operations of its own to those of its base, Image.
    registry.Declare<CutoutMaskUI, Image>("CutoutMaskUI");

    // Only the authored values are listed. The hostages and their colliders are looked up when the
    // level starts, so they have no entry here.
    registry.Declare<HostageArrows, Behaviour>("HostageArrows")
        .Field("arrows", &HostageArrows::arrows)
        .Field("edgeMargin", &HostageArrows::edgeMargin)
        .Field("targetHeight", &HostageArrows::targetHeight);

    // All three fields hold TutorialInfo pages, a type that is declared only further down.
    // Required belongs to hostageSaveInfo, whose second page ShowRescuePagesLater writes to by
    // index; its list type sets the minimum of two pages.
    registry.Declare<TutorialController, Behaviour>("TutorialController")
        .Field("enemySightInfo", &TutorialController::enemySightInfo)
        .Field("hostageSaveInfo", &TutorialController::hostageSaveInfo)
        .Required()
        .Field("hostageUIInfo", &TutorialController::hostageUIInfo);

    registry.Enum<TutorialTextPosition>("TutorialTextPosition", kTutorialTextPositionNames);
    // Declared without a base because a page is a plain value held inside other types, not a
    // component. A member added to the struct stays at its default in authored pages until it gets
    // a Field here.
    registry.Declare<TutorialInfo>("TutorialInfo")
        .Field("text", &TutorialInfo::text)
        .Field("showMask", &TutorialInfo::showMask)
        .Field("clickMaskToClose", &TutorialInfo::clickMaskToClose)
        .Field("targetObject", &TutorialInfo::targetObject)
        .Field("maskPosition", &TutorialInfo::maskPosition)
        .Field("maskScale", &TutorialInfo::maskScale)
        .Field("textPosition", &TutorialInfo::textPosition)
        .Field("changeTextPadding", &TutorialInfo::changeTextPadding)
        .Field("textPadding", &TutorialInfo::textPadding);

    // The five NonNull references are dereferenced without a test when a page is shown or closed.
    // tutorialPrefab carries no such mark because StartTutorial checks it and copies nothing when
    // it is empty. CloseTutorialPage is the one operation, so data can close a page but opening
    // one is left to code.
    registry.Declare<TutorialManager, Behaviour>("TutorialManager")
        .Field("tutorialPrefab", &TutorialManager::tutorialPrefab)
        .Field("tutorialPanel", &TutorialManager::tutorialPanel)
        .NonNull()
        .Field("tutorialText", &TutorialManager::tutorialText)
        .NonNull()
        .Field("maskTransform", &TutorialManager::maskTransform)
        .NonNull()
        .Field("fullscreenCloseTutorialPanel", &TutorialManager::fullscreenCloseTutorialPanel)
        .NonNull()
        .Field("areaCloseTutorialPanel", &TutorialManager::areaCloseTutorialPanel)
        .NonNull()
        .Op("CloseTutorialPage", &TutorialManager::CloseTutorialPage);

    registry.Declare<TutorialTrigger, Behaviour>("TutorialTrigger")
        .Field("tutorialInfo", &TutorialTrigger::tutorialInfo);

    // The haptic styles by name, for the level design's PlayHaptics bindings.
    registry.Enum<HapticStyle>("HapticStyle", kHapticStyleNames);
    // The OnLevel fields are events, while the OnPlayer operations switch the screens and then
    // invoke them: OnPlayerCompletedLevel ends with OnLevelCompleted. winEmojiSprites may be
    // empty, in which case the authored picture stays. SpawnMoney is overloaded, so each cast
    // picks one form; without it the member's address would be ambiguous.
    registry.Declare<UIManager, Behaviour>("UIManager")
        .Field("OnLevelStarted", &UIManager::OnLevelStarted)
        .Field("OnLevelCompleted", &UIManager::OnLevelCompleted)
        .Field("OnLevelFailed", &UIManager::OnLevelFailed)
        .Field("OnLevelContinued", &UIManager::OnLevelContinued)
        .Field("startUI", &UIManager::startUI)
        .NonNull()
        .Field("inGameUI", &UIManager::inGameUI)
        .NonNull()
        .Field("winUI", &UIManager::winUI)
        .NonNull()
        .Field("failUI", &UIManager::failUI)
        .NonNull()
        .Field("levelUI", &UIManager::levelUI)
        .NonNull()
        .Field("pauseUI", &UIManager::pauseUI)
        .Field("currentLevelText", &UIManager::currentLevelText)
        .NonNull()
        .Field("endUILevelText", &UIManager::endUILevelText)
        .NonNull()
        .Field("startLevelText", &UIManager::startLevelText)
        .Field("winEmojiSprites", &UIManager::winEmojiSprites)
        .Field("winEmojiImage", &UIManager::winEmojiImage)
        .Field("hostageImages", &UIManager::hostageImages)
        .Field("collectedHostage", &UIManager::collectedHostage)
        .Field("shieldButton", &UIManager::shieldButton)
        .NonNull()
        .Field("bombButton", &UIManager::bombButton)
        .NonNull()
        .Field("moneyText", &UIManager::moneyText)
        .NonNull()
        .Field("endUIScoreText", &UIManager::endUIScoreText)
        .NonNull()
        .Field("moneyIcon", &UIManager::moneyIcon)
        .NonNull()
        .Field("moneyIconPrefab", &UIManager::moneyIconPrefab)
        .Field("inGameInfoPanel", &UIManager::inGameInfoPanel)
        .NonNull()
        .Field("inGameInfoText", &UIManager::inGameInfoText)
        .NonNull()
        .Field("infoUI", &UIManager::infoUI)
        .NonNull()
        .Field("infoText", &UIManager::infoText)
        .NonNull()
        .Field("infoClosePage", &UIManager::infoClosePage)
        .NonNull()
        .Field("infoBg", &UIManager::infoBg)
        .NonNull()
        .Field("hapticsButtonImage", &UIManager::hapticsButtonImage)
        .Field("soundButtonImage", &UIManager::soundButtonImage)
        .Field("pauseHapticsButtonImage", &UIManager::pauseHapticsButtonImage)
        .Field("pauseSoundButtonImage", &UIManager::pauseSoundButtonImage)
        .Field("coinSound", &UIManager::coinSound)
        .Field("waveAnimations", &UIManager::waveAnimations)
        .Field("maxCoinsPerFlight", &UIManager::maxCoinsPerFlight)
        .Op("OnPlayButtonClicked", &UIManager::OnPlayButtonClicked)
        .Op("OnRetryButtonClicked", &UIManager::OnRetryButtonClicked)
        .Op("OnNextButtonClicked", &UIManager::OnNextButtonClicked)
        .Op("OnPlayerStartedLevel", &UIManager::OnPlayerStartedLevel)
        .Op("OnPlayerCompletedLevel", &UIManager::OnPlayerCompletedLevel)
        .Op("OnPlayerFailedLevel", &UIManager::OnPlayerFailedLevel)
        .Op("OnPlayerContinueLevel", &UIManager::OnPlayerContinueLevel)
        .Op("ChangeGamePauseState", &UIManager::ChangeGamePauseState)
        .Op("ShowStage", &UIManager::ShowStage)
        .Op("ShowHostages", &UIManager::ShowHostages)
        .Op("DecreaseHostage", &UIManager::DecreaseHostage)
        .Op("ShieldButtonActive", &UIManager::ShieldButtonActive)
        .Op("BombButtonActive", &UIManager::BombButtonActive)
        .Op("ShowMoney", &UIManager::ShowMoney)
        .Op("PlayHaptics", &UIManager::PlayHaptics)
        .Op("SetActivityOfUI", &UIManager::SetActivityOfUI)
        .Op("UpdateText", &UIManager::UpdateText)
        // The one-argument form first: event bindings pass at most one argument.
        .Op("SpawnMoney", static_cast<void (UIManager::*)(Vector3)>(&UIManager::SpawnMoney))
        .Op("SpawnMoney", static_cast<void (UIManager::*)(Vector3, int)>(&UIManager::SpawnMoney))
        .Op("ShowFinalCoin", &UIManager::ShowFinalCoin)
        .Op("ShowInGameInfo", &UIManager::ShowInGameInfo)
        .Op("ShowInfo", &UIManager::ShowInfo)
        .ArgRange(2, 0, 3600)  // a page that closes itself waits at most an hour
        .Op("CloseInfoPage", &UIManager::CloseInfoPage)
        .Op("PlayMainScreenWaveAnimations", &UIManager::PlayMainScreenWaveAnimations)
        .Op("ChangeHapticActivate", &UIManager::ChangeHapticActivate)
        .Op("ChangeSoundActivate", &UIManager::ChangeSoundActivate);
}

}  // namespace sky
