#pragma once
// SoundEmitter: a sound that belongs to an object, authored in its template. With playOnEnable
// it plays each time the object becomes active and is still active at the end of that frame
// (a pooled shot or explosion as it is taken out, not as its pool is filled); Play (an operation,
// so inspector events can bind it) plays it at any time. A looping sound plays until Stop or until
// its object is deactivated or destroyed. With panned set the sound sits between the speakers where
// its object is on screen, followed each frame while it loops. An unknown sound name plays nothing
// and is reported once, when the emitter wakes.
#include <string>

#include "platform/audio/audio.h"
#include "platform/scene/component.h"

namespace sky {

class SoundEmitter final : public Behaviour {
public:
    std::string sound;  // one of the game's sound names (platform/audio/sound_effects.cpp)
    float volume = 1.0f;
    float pitch = 1.0f;
    bool playOnEnable = false;
    bool panned = true;

    void Play();
    void Stop();
    bool IsPlaying() const { return static_cast<bool>(voice_); }
    // For a running loop: follows a changing speed (the rotor) or loudness.
    void SetPitch(float value);
    void SetVolume(float value);

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    float Pan() const;
    SoundHandle voice_;  // the last started voice (kept only while a loop may still sound)
    bool loops_ = false;
    // Set by OnEnable, played at the frame's LateUpdate: a pool that copies a template and
    // puts it away in the same frame stays silent, and the sound is panned where the object
    // was placed after it came out.
    bool pendingPlay_ = false;
};

}  // namespace sky
