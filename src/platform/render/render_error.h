#pragma once
// The renderer cannot work: no window, no OpenGL context, a shader the driver refuses. The
// message says what failed and, where SDL or the driver told us, why.
#include <string>

#include "platform/core/errors.h"

namespace sky {

class RenderError : public EngineError {
public:
    explicit RenderError(const std::string& what) : EngineError(what) {}
};

}  // namespace sky
