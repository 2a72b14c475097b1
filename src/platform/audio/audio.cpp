/*
 * Turns sound calls into commands for the one installed backend, with all service state in a
 * single AudioState. Play looks the name up, numbers the voice and sends its samples; later
 * commands address the voice by that number. The switch and the pause are kept here as well as
 * sent, so that a backend installed later can be brought into line.
 */
#include "platform/audio/audio.h"

#include "platform/audio/sound_bank.h"
#include "platform/audio/sound_effects.h"
#include "platform/core/trace.h"

namespace sky {
namespace {

struct AudioState {
    std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
    bool enabled = true;
    bool gamePaused = false;
    std::uint32_t lastHandle = 0;
};

// Built on first use, so it does not depend on the initialization order of other statics.
AudioState& State() {
    static AudioState state;
    return state;
}

void Submit(const AudioCommand& command) {
    AudioState& state = State();
    if (state.backend->Plays()) {
        state.backend->Submit(command);
    }
}

// An empty handle sends nothing, so callers can pass on the result of Play without testing it.
void SendValue(AudioCommand::Kind kind, SoundHandle handle, float value) {
    if (handle) {
        Submit({.kind = kind, .handle = handle.id, .value = value});
    }
}

// Brings a new backend up to the service's state.
void SendState() {
    const AudioState& state = State();
    // Switching off only sets the master level to 0; no voice is stopped.
    Submit({.kind = AudioCommand::Kind::SetMaster, .value = state.enabled ? 1.0f : 0.0f});
    Submit({.kind = AudioCommand::Kind::PauseGroup,
            .value = state.gamePaused ? 1.0f : 0.0f,
            .params = {.group = SoundGroup::Game}});
}

}  // namespace

void Audio::Reset() {
    State() = AudioState{};
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    State().backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    if (State().backend->Plays()) {
        SoundBank::Rendered();  // rendered now, at start, rather than at the first sound
    }
    SendState();
}

AudioBackend& Audio::Backend() {
    return *State().backend;
}

bool Audio::Knows(std::string_view name) {
    return FindSoundEffect(name).has_value();
}

SoundHandle Audio::Play(std::string_view name, const SoundParams& params) {
    const std::optional<int> id = FindSoundEffect(name);
    if (!id) {
        return {};
    }
    AudioState& state = State();
    // Zero marks an empty handle, so when the counter wraps from 4,294,967,295 to 0 it moves on to
    // 1.
    if (++state.lastHandle == 0) {
        state.lastHandle = 1;
    }
    const SoundHandle handle{state.lastHandle};
    if (state.enabled && Trace::On()) {
        Trace::Emit("sound", {{"name", name}});
    }
    // The handle is numbered and returned even when the backend plays nothing, so callers see the
    // same results in silent runs.
    if (state.backend->Plays()) {
        const SoundEffect& effect = SoundEffects()[static_cast<std::size_t>(*id)];
        const std::span<const float> samples = SoundBank::Rendered().Samples(*id);
        state.backend->Submit({.kind = AudioCommand::Kind::Play,
                               .handle = handle.id,
                               .samples = samples.data(),
                               .length = static_cast<std::uint32_t>(samples.size()),
                               .params = {.volume = params.volume,
                                          .pitch = params.pitch,
                                          .pan = params.pan,
                                          .loop = effect.loops,
                                          .group = effect.group}});
    }
    return handle;
}

void Audio::Stop(SoundHandle& handle) {
    // The command must go out before the handle is cleared, since it carries the id.
    SendValue(AudioCommand::Kind::Stop, handle, 0.0f);
    handle = {};
}

void Audio::SetVolume(SoundHandle handle, float volume) {
    SendValue(AudioCommand::Kind::SetVolume, handle, volume);
}

void Audio::SetPitch(SoundHandle handle, float pitch) {
    SendValue(AudioCommand::Kind::SetPitch, handle, pitch);
}

void Audio::SetPan(SoundHandle handle, float pan) {
    SendValue(AudioCommand::Kind::SetPan, handle, pan);
}

void Audio::SetEnabled(bool enabled) {
    State().enabled = enabled;
    SendState();
}

bool Audio::IsEnabled() {
    return State().enabled;
}

void Audio::SetGamePaused(bool paused) {
    // Repeating the current state sends no commands, so this can be called every frame.
    if (State().gamePaused == paused) {
        return;
    }
    State().gamePaused = paused;
    SendState();
}

bool Audio::IsGamePaused() {
    return State().gamePaused;
}

}  // namespace sky
