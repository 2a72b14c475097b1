#pragma once
// FinalSceneController: a designated spot of a level that ends it as won, the first time only.
#include "game/singleton.h"

namespace sky {

class FinalSceneController : public Singleton<FinalSceneController> {
public:
    bool finalIsStarted = false;

    void StartFinalScene();
};

}  // namespace sky
