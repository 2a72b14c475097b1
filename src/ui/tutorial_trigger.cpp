#include "ui/tutorial_trigger.h"

#include "platform/core/errors.h"
#include "ui/tutorial_manager.h"

namespace sky {
void TutorialTrigger::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) {
        return;
    }
    TutorialManager* manager = TutorialManager::Instance();
    if (manager == nullptr) {
        throw MissingReferenceError(
            "a tutorial trigger was entered but there is no TutorialManager");
    }
    manager->ShowTutorialInfo(tutorialInfo);
    gameObject().SetActive(false);
}

}  // namespace sky
