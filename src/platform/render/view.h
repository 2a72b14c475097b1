#pragma once
// What every pass of one frame needs to know about the view it draws.
#include "platform/core/types.h"

namespace sky {

struct View {
    int width = 0;  // pixels of the target
    int height = 0;
    Matrix4 viewProjection{1.0f};
    Vector3 cameraPosition{0.0f};
    Vector3 cameraForward{0.0f, 0.0f, 1.0f};
    Vector3 cameraRight{1.0f, 0.0f, 0.0f};
    Vector3 cameraUp{0.0f, 1.0f, 0.0f};
};

}  // namespace sky
