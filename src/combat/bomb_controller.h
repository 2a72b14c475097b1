#pragma once
// BombController: marks the bomb object. It does nothing when something enters it: the
// vehicle deals the blast itself once the fuse has burnt (2 s after the drop). The bomb's
// template owns its fall (a dynamic body).
#include "platform/scene/component.h"

namespace sky {

class BombController final : public Behaviour {};

}  // namespace sky
