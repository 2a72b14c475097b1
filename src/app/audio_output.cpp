#include "app/audio_output.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/backend/audio_device.h"
#include "platform/core/log.h"

namespace sky::app {
namespace {

bool DeviceAsked() {
    const char* value = std::getenv("SKYHOOK_AUDIO_DEVICE");
    return value != nullptr && std::string_view(value) == "1";
}

}  // namespace

AudioOutput::AudioOutput(bool windowed) {
    if (!windowed && !DeviceAsked()) {
        return;
    }
    std::string error;
    std::unique_ptr<AudioBackend> device = OpenAudioDevice(error);
    if (device == nullptr) {
        Log::Warning("no sound: the audio device cannot be opened (" + error + ")");
        return;
    }
    device_ = device.get();
    paced_ = !windowed;
    Audio::SetBackend(std::move(device));
}

AudioOutput::~AudioOutput() {
    if (device_ != nullptr) {
        Audio::SetBackend(nullptr);
    }
}

void AudioOutput::KeepPace(double runSeconds) {
    if (!paced_) {
        return;
    }
    // Commands are queued this far ahead of the mix, so a frame's sounds are never late.
    constexpr double kLeadSeconds = 0.05;
    constexpr auto kStep = std::chrono::milliseconds(1);
    constexpr int kMostSteps = 1000;
    // The device mixed silence while the first scene loaded: the run's time starts with its
    // first frame.
    if (startSeconds_ < 0.0) {
        startSeconds_ = device_->MixedSeconds();
    }
    const double due = startSeconds_ + runSeconds;
    for (int step = 0; device_->MixedSeconds() + kLeadSeconds < due; ++step) {
        if (step == kMostSteps) {
            Log::Warning("the audio device stopped mixing; the run no longer waits for it");
            paced_ = false;
            return;
        }
        std::this_thread::sleep_for(kStep);
    }
}

}  // namespace sky::app
