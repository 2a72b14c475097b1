/*
 * Ties voices to an object's life: enabling only marks a play as pending, LateUpdate starts it,
 * and disabling cancels or stops it. The kept voice handle is what later pitch, volume and pan
 * changes act on.
 */
#include "platform/audio/sound_emitter.h"

#include "platform/audio/screen_pan.h"
#include "platform/audio/sound_effects.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace sky {

void SoundEmitter::Awake() {
    const std::optional<int> id = FindSoundEffect(sound);
    if (!id && !sound.empty()) {
        Log::Warning("SoundEmitter on '" + gameObject().name() + "': no sound is called '" + sound +
                     "'");
    }
    // Read once here, so the sound name must be set before the object wakes.
    loops_ = id && SoundEffects()[static_cast<std::size_t>(*id)].loops;
}

void SoundEmitter::Play() {
    // Ends the running loop first; once its handle is overwritten, nothing here could stop it.
    if (loops_) {
        Audio::Stop(voice_);
    }
    const SoundHandle voice = Audio::Play(sound, {.volume = volume, .pitch = pitch, .pan = Pan()});
    // A one-shot is left to end by itself; only a loop's voice is kept to follow and stop.
    if (loops_) {
        voice_ = voice;
    }
}

void SoundEmitter::Stop() {
    Audio::Stop(voice_);
}

void SoundEmitter::SetPitch(float value) {
    pitch = value;
    Audio::SetPitch(voice_, value);
}

void SoundEmitter::SetVolume(float value) {
    volume = value;
    Audio::SetVolume(voice_, value);
}

void SoundEmitter::OnEnable() {
    pendingPlay_ = playOnEnable;
}

void SoundEmitter::LateUpdate() {
    if (pendingPlay_) {
        pendingPlay_ = false;
        Play();
        return;
    }
    if (voice_ && panned) {
        Audio::SetPan(voice_, Pan());
    }
}

void SoundEmitter::OnDisable() {
    // Without this, an object put away before LateUpdate could still play its sound later.
    pendingPlay_ = false;
    Stop();
}

float SoundEmitter::Pan() const {
    return panned ? ScreenPan(transform().position()) : 0.0f;
}

}  // namespace sky
