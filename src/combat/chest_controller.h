#pragma once
// ChestController: a reward chest holding one special power. The chest's object carries the
// tag "Chest" and its collider, which the vehicle's aim volume reports.
//
// Before the first frame the item model of rewardType is shown (the others keep their authored
// state). Collect (the vehicle's pick-up) acts once:
//   0 s    the collider goes off (nothing can target or collect the chest again), the animator
//          gets the trigger "Collect", the models' idle tween stops
//   0.4 s  chestGlow hides and the reward's glow shows (a bomb chest shows the gun's glow); the
//          model turns to face the camera and rises 2 units over 1 s
//   1.4 s  the model becomes a child of the vehicle's body and flies to its origin in 0.5 s
//   1.9 s  the model hides and GainSpecialPower(rewardType) reaches the vehicle
// Models, glows, the idle tween and the animator are level design: a chest that lacks one
// skips what needs it, and one without its reward's model still grants the power at 1.9 s.
// A rewardType outside the four is an out-of-range error naming "rewardType".
#include <string>

#include "game/reward_type.h"
#include "platform/anim/animator.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/tween/tween_animation.h"
#include "platform/tween/tween_record.h"

namespace sky {

class ChestController : public Behaviour {
public:
    // Authored.
    RewardType rewardType = RewardType::Gun;
    Ref<Transform> shieldModel;
    Ref<Transform> healthModel;
    Ref<Transform> gunModel;
    Ref<Transform> bombModel;
    Ref<TweenAnimation> itemModelsRoot;  // the models' idle animation inside the closed chest
    Ref<Animator> animator;              // opens on the trigger "Collect"
    Ref<GameObject> shieldGlowParticle;
    Ref<GameObject> healthGlowParticle;
    Ref<GameObject> gunGlowParticle;
    Ref<GameObject> chestGlow;  // the closed chest's glow
    std::string openSound;      // played as it opens, from where it stands on screen

    void Start() override;

    void Collect();
    Routine ChestAnimation();
    // Flies any object into the vehicle's body (rise and turn 1 s, then 0.5 s into it), hides
    // it and calls OnAnimationComplete, if given. Uses nothing of the chest.
    static void MakeGainAnimation(Transform& animatedObject, TweenCallback OnAnimationComplete);

    [[nodiscard]] bool isCollected() const { return isCollected_; }

private:
    // The model and the glow of rewardType (out-of-range error for any other value).
    const Ref<Transform>& RewardModel() const;
    const Ref<GameObject>& RewardGlow() const;

    bool isCollected_ = false;
    WaitForSeconds openDelay_{0.4f};
    // Stands in for the flight when the reward has no model, so the power still comes at 1.9 s.
    WaitForSeconds flightTime_{1.5f};
};

}  // namespace sky
