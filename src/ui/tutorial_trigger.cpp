/*
 * A "Player" collider opens the page before the trigger is switched off, so a failed opening
 * leaves it armed.
 */
#include "ui/tutorial_trigger.h"

#include "game/level_managers.h"
#include "ui/tutorial_manager.h"

namespace sky {
void TutorialTrigger::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) {
        return;
    }
    LevelManagers::Tutorial().ShowTutorialInfo(tutorialInfo);
    gameObject().SetActive(false);
}

}  // namespace sky
