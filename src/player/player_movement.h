#pragma once
// PlayerMovement: the vehicle's flight component. For now it is only switched on when play
// begins; the flight itself comes with the vehicle's steering.
#include "platform/scene/component.h"

namespace sky {

class PlayerMovement : public Behaviour {};

}  // namespace sky
