/*
 * Swaps in a handler that stores the signal number for the frame loop to poll, and restores the
 * old handlers on destruction.
 */
#include "app/stop_signal.h"

#include <csignal>

#include <signal.h>

namespace sky::app {
namespace {

volatile std::sig_atomic_t received = 0;

constexpr int kSignals[] = {SIGTERM, SIGINT};
// Indexed like kSignals and shared by all instances, so only one StopSignals may live at a time.
struct sigaction previous[2];

void Note(int signal) {
    received = signal;
}

}  // namespace

StopSignals::StopSignals() {
    // Cleared before the handlers go in, so an early signal is not wiped.
    received = 0;
    struct sigaction action = {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // writes in progress finish; the loop stops between frames
    for (int i = 0; i < 2; ++i) {
        sigaction(kSignals[i], &action, &previous[i]);
    }
}

StopSignals::~StopSignals() {
    for (int i = 0; i < 2; ++i) {
        sigaction(kSignals[i], &previous[i], nullptr);
    }
}

int StopSignals::Received() {
    return received;
}

}  // namespace sky::app
