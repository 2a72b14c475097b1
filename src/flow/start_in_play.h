#pragma once
// StartInPlay: puts the game in play (GameState InGame) when its scene starts, for a scene
// that has sentries but no start screen to press Play on, such as the stress scene. Sentries
// watch, fill their radar and fire only in play. It sets the state and nothing else: no
// vehicle is started and no level is loaded.
#include "platform/scene/component.h"

namespace sky {

class StartInPlay final : public Behaviour {
public:
    void Start() override;
};

}  // namespace sky
