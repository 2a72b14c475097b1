#include "platform/core/assert.h"

#include <cstdio>
#include <cstdlib>

namespace sky {

void AssertFailed(const char* condition, std::string_view message, const char* file,
                  int line) noexcept {
    // Straight to standard error: the log's sink may be what is broken.
    std::fprintf(stderr, "%s:%d: assertion failed: %s: %.*s\n", file, line, condition,
                 static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace sky
