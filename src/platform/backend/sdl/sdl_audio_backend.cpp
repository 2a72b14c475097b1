// The desktop audio backend: SDL's default output device in stereo float. SDL calls the
// callback from its own audio thread (in a browser, from the page's audio processing); the
// callback takes the commands the frame loop queued and mixes. It shares only the lock-free
// queue with the frame loop, so neither side ever waits for the other.
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <span>

#include "platform/audio/audio_format.h"
#include "platform/audio/command_queue.h"
#include "platform/audio/mixer.h"
#include "platform/backend/audio_device.h"

namespace sky {
namespace {

// About 12 ms a buffer: short enough that a shot is heard with its flash.
constexpr Uint16 kBufferFrames = 512;

class SdlAudioBackend final : public AudioBackend {
public:
    bool Open(std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        initialised_ = true;
        SDL_AudioSpec want{};
        want.freq = kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = kOutputChannels;
        want.samples = kBufferFrames;
        want.callback = &SdlAudioBackend::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to whatever the device needs.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            error = SDL_GetError();
            return false;
        }
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    ~SdlAudioBackend() override {
        if (device_ != 0) {
            SDL_CloseAudioDevice(device_);
        }
        if (initialised_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    bool Plays() const override { return true; }
    void Submit(const AudioCommand& command) override { queue_.Push(command); }
    double MixedSeconds() const override {
        return static_cast<double>(framesMixed_.load(std::memory_order_relaxed)) / kSampleRate;
    }

private:
    static void SDLCALL Callback(void* userdata, Uint8* stream, int bytes) {
        auto& self = *static_cast<SdlAudioBackend*>(userdata);
        AudioCommand command;
        while (self.queue_.Pop(command)) {
            self.mixer_.Apply(command);
        }
        const std::size_t samples = static_cast<std::size_t>(bytes) / sizeof(float);
        self.mixer_.Mix(std::span<float>(reinterpret_cast<float*>(stream), samples));
        self.framesMixed_.fetch_add(samples / kOutputChannels, std::memory_order_relaxed);
    }

    CommandQueue queue_;
    Mixer mixer_;  // owned by the callback once the device runs
    std::atomic<std::uint64_t> framesMixed_{0};
    SDL_AudioDeviceID device_ = 0;
    bool initialised_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenAudioDevice(std::string& error) {
    auto backend = std::make_unique<SdlAudioBackend>();
    if (!backend->Open(error)) {
        return nullptr;
    }
    return backend;
}

}  // namespace sky
