#pragma once
// Keeps a real-time loop at the target frame rate when vertical sync does not: it sleeps until
// the next frame is due. Deadlines advance by whole periods, so the average rate holds; after a
// long stall it starts afresh instead of racing to catch up.
#include <cstdint>

namespace sky {

class FramePacer {
public:
    FramePacer();
    // Returns the seconds since the previous call (the frame's real duration).
    float BeginFrame();
    // Waits out the rest of the period when targetFrameRate > 0; 0 or less does not wait.
    void EndFrame(int targetFrameRate);

private:
    double Now() const;

    std::uint64_t frequency_;
    std::uint64_t origin_;
    double lastFrame_ = 0.0;
    double nextDeadline_ = 0.0;
};

}  // namespace sky
