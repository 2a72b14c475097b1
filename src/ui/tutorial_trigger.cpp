#include "ui/tutorial_trigger.h"

#include "game/level_managers.h"
#include "platform/data/type_registry.h"
#include "ui/tutorial_manager.h"

namespace sky {
namespace {

const auto kDeclared = DeclareType<TutorialTrigger, Behaviour>("TutorialTrigger")
                           .Field("tutorialInfo", &TutorialTrigger::tutorialInfo);

}  // namespace

void TutorialTrigger::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) {
        return;
    }
    LevelManagers::Tutorial().ShowTutorialInfo(tutorialInfo);
    gameObject().SetActive(false);
}

}  // namespace sky
