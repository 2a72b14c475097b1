#pragma once
// SIGTERM and SIGINT during a run with a fixed frame time: the handler only notes the signal,
// the frame loop looks between frames, ends there and the run closes its files whole, then
// exits with 128 + the signal's number.
namespace sky::app {

class StopSignals {
public:
    // Catches SIGTERM and SIGINT until destroyed, then puts the previous handlers back.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked the run to stop, or 0.
    static int Received();
};

}  // namespace sky::app
