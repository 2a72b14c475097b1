#pragma once
// LogoSceneController: the logo scene. At creation it sets the frame policy (60 frames per
// second, no vertical sync) and reserves the tweening library's room (250 tweens, 25
// sequences). Before its first frame it fades the logo in (1 s wait, 1 s fade), holds it (1 s),
// fades it out (1 s) and then loads the next scene of the build order: 4 s in all.
#include "platform/scene/component.h"
#include "platform/ui/image.h"

namespace sky {

class LogoSceneController : public Behaviour {
public:
    // Authored: the logo, whose colour alpha is animated.
    Ref<Image> logoImage;

    void Awake() override;
    void Start() override;

private:
    void FadeOut();
    void LoadNextScene();
};

}  // namespace sky
