#pragma once
// TutorialTrigger: a trigger volume of the tutorial's content that opens one page when the
// player's vehicle (a collider tagged "Player") flies into it, then hides its own object so
// that it fires once. Anything else entering leaves it armed.
#include "platform/physics/collider.h"
#include "platform/scene/component.h"
#include "ui/tutorial_info.h"

namespace sky {

class TutorialTrigger : public Behaviour {
public:
    // Authored.
    TutorialInfo tutorialInfo;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace sky
