#pragma once
// What plays the mixer's commands on a device. The service (audio.h) applies the sound
// switch, the pause and the trace; a backend only takes commands. A backend that needs a
// platform library (SDL's audio device) lives with the platform code that knows that library
// (platform/backend) and is installed through Audio::SetBackend, so this folder stays free of it.
#include "platform/audio/audio_command.h"

namespace sky {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Whether anything is heard: only then are sounds rendered and commands sent.
    virtual bool Plays() const = 0;
    // Called from the frame loop. Must neither block nor allocate.
    virtual void Submit(const AudioCommand& command) = 0;
    // Seconds of sound the device has mixed since it opened (its own clock); negative for a
    // backend without one.
    virtual double MixedSeconds() const { return -1.0; }
};

// Headless runs and tests: mixes into nothing; the service's trace says what would be heard.
class SilentAudioBackend final : public AudioBackend {
public:
    bool Plays() const override { return false; }
    void Submit(const AudioCommand&) override {}
};

}  // namespace sky
