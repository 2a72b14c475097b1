#include "platform/store/stored_confirmation.h"

#include <utility>

namespace sky {

// The durable write has already reached the disk.
void WhenStored(std::function<void()> confirmed) {
    std::move(confirmed)();
}

}  // namespace sky
