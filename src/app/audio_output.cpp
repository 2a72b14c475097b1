#include "app/audio_output.h"

#include <cstdlib>
#include <string>
#include <string_view>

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
    Audio::SetBackend(std::move(device));
}

AudioOutput::~AudioOutput() {
    Audio::SetBackend(nullptr);
}

}  // namespace sky::app
