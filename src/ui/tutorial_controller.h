#pragma once
// TutorialController: the script of the first level's tutorial, in the content the
// TutorialManager copies. Three moments, each taken once (a handler unregisters itself before
// it shows its page):
//
//   play begins            one second of real time later (whatever the time scale or a
//                          pause), the rescue pages as a sequence; the second page's window
//                          is put on the vehicle's aim marker
//   an enemy first sees    the enemy page, its window on that enemy
//   the vehicle
//   the first rescue       the page about the hostage display
//
// The vehicle's two events are those of the level in which the controller started. The rescue
// pages open over the level that is there when the second is up: when the level in which play
// began has been replaced meanwhile (an early Retry or Next), over the new copy, framing its
// aim marker; during a load's wait, as soon as the new copy is there. They never frame an
// object of a level that is gone or on its way out.
//
// hostageSaveInfo must hold at least two pages; data with fewer is refused when it loads.
#include "platform/data/min_size_list.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "ui/tutorial_info.h"

namespace sky {

class GameReferenceHolder;
class PlayerController;

class TutorialController : public Behaviour {
public:
    static constexpr float StartDelaySeconds = 1.0f;  // real time, from the start of play
    static constexpr std::size_t AimMarkerPage = 1;   // the rescue page that frames the marker

    // Authored.
    TutorialInfo enemySightInfo;
    MinSizeList<TutorialInfo, 2> hostageSaveInfo;
    TutorialInfo hostageUIInfo;

    void Start() override;
    void OnDestroy() override;

private:
    void OnGameStarted();
    void OnPlayerDetected(GameObject* targetEnemy);
    void OnHostageSaved();
    Routine ShowRescuePagesLater();
    // The reference holder of the level in play; null while none is, or while the one there is
    // being destroyed.
    static GameReferenceHolder* LiveLevel();

    Ref<PlayerController> player_;  // the vehicle whose events are listened to
    WaitForSecondsRealtime startDelay_{StartDelaySeconds};
};

}  // namespace sky
