#pragma once
// The sound a run makes: a window run plays through the audio device; a headless run stays
// silent (its trace says what would be heard) unless SKYHOOK_AUDIO_DEVICE=1 asks for the
// device too, which lets tests record the real mix through SDL's disk driver. The device is
// installed into the sound service for the scope's life and closed when it ends; a device
// that cannot be opened is reported once and the run goes on silent.
#include "platform/audio/audio_backend.h"

namespace sky::app {

class AudioOutput {
public:
    explicit AudioOutput(bool windowed);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // A headless run with the device keeps pace with it: it waits until the device has mixed
    // up to a little before runSeconds after the first frame, so what is recorded from the
    // first frame on lasts as long as the run's frames.
    // A device that stops mixing is waited for at most a second, then no more.
    void KeepPace(double runSeconds);

private:
    AudioBackend* device_ = nullptr;  // owned by the sound service; null when none is open
    bool paced_ = false;
    double startSeconds_ = -1.0;  // the device's clock at the first frame
};

}  // namespace sky::app
