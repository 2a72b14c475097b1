/*
 * Applies commands to a fixed table of voices and sums those voices into blocks of stereo frames.
 * Apply starts, changes and frees voices; Mix then reads the same table, moves each sounding voice
 * forward and frees the ones that end. Handle 0 marks a free slot throughout, so clearing a Voice
 * is all it takes to end it. Nothing here locks, so Apply and Mix must run on the same thread.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sky {

void Mixer::Apply(const AudioCommand& command) {
    using Kind = AudioCommand::Kind;
    if (command.kind == Kind::Play) {
        Start(command);
        return;
    }
    if (command.kind == Kind::SetMaster) {
        master_ = std::clamp(command.value, 0.0f, 1.0f);
        return;
    }
    if (command.kind == Kind::PauseGroup) {
        // A pause is only a flag here: Mix skips the group's voices, which keep their slots and
        // positions.
        paused_[static_cast<std::size_t>(command.params.group)] = command.value != 0.0f;
        return;
    }
    if (command.kind == Kind::StopAll) {
        voices_.fill(Voice{});
        return;
    }
    Voice* voice = Find(command.handle);
    if (voice == nullptr) {
        return;
    }
    switch (command.kind) {
        case Kind::Stop:
            *voice = Voice{};
            break;
        case Kind::SetVolume:
            voice->volume = command.value;
            UpdateGains(*voice);
            break;
        case Kind::SetPitch:
            // Stored as given; MixVoice limits it when it computes the step.
            voice->pitch = command.value;
            break;
        case Kind::SetPan:
            voice->pan = command.value;
            UpdateGains(*voice);
            break;
        default:
            break;
    }
}

void Mixer::Start(const AudioCommand& command) {
    // Handle 0 would make the voice look free, and a zero length would make the loop wrap in
    // MixVoice divide by zero.
    if (command.handle == 0 || command.samples == nullptr || command.length == 0) {
        return;
    }
    Voice& voice = FreeOrOldest();
    // Replacing the whole voice resets position to 0 and drops whatever a taken voice held. The
    // gains are zero at this point, so UpdateGains must follow or the voice stays silent.
    voice = Voice{.handle = command.handle,
                  .samples = command.samples,
                  .length = command.length,
                  .pitch = command.params.pitch,
                  .volume = command.params.volume,
                  .pan = command.params.pan,
                  .loop = command.params.loop,
                  .group = command.params.group,
                  .started = ++starts_};
    UpdateGains(voice);
}

Mixer::Voice* Mixer::Find(std::uint32_t handle) {
    // Without this check, handle 0 would match the first free slot and a command would alter it.
    if (handle == 0) {
        return nullptr;
    }
    for (Voice& voice : voices_) {
        if (voice.handle == handle) {
            return &voice;
        }
    }
    return nullptr;
}

// Takes the first free slot, else the voice with the smallest start number, even if it loops or is
// paused.
Mixer::Voice& Mixer::FreeOrOldest() {
    Voice* oldest = voices_.data();
    for (Voice& voice : voices_) {
        if (voice.handle == 0) {
            return voice;
        }
        if (voice.started < oldest->started) {
            oldest = &voice;
        }
    }
    return *oldest;
}

void Mixer::UpdateGains(Voice& voice) {
    // Equal power: a sound keeps its loudness as it moves across; centred, each side is 1/sqrt 2.
    const float pan = std::clamp(std::isfinite(voice.pan) ? voice.pan : 0.0f, -1.0f, 1.0f);
    // Pan -1, 0 and 1 give angles 0, pi/4 and pi/2, so the squares of the two gains add up to
    // volume squared.
    const float angle = (pan + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    // Volumes above 1 are kept; the clip at the end of Mix bounds the sum.
    const float volume = std::isfinite(voice.volume) ? std::max(voice.volume, 0.0f) : 0.0f;
    voice.left = volume * std::max(0.0f, std::cos(angle));  // exactly 0 at the right edge
    voice.right = volume * std::sin(angle);
}

void Mixer::Mix(std::span<float> out) {
    // MixVoice adds to what is there, so the block must start at zero.
    std::fill(out.begin(), out.end(), 0.0f);
    for (Voice& voice : voices_) {
        if (voice.handle == 0 || paused_[static_cast<std::size_t>(voice.group)]) {
            continue;
        }
        if (!MixVoice(voice, out)) {
            voice = Voice{};
        }
    }
    for (float& sample : out) {
        // Master scales the sum before the clip: two samples of 0.8 under a master of 0.5 give
        // 0.8, unclipped.
        sample = std::clamp(sample * master_, -1.0f, 1.0f);
    }
}

bool Mixer::MixVoice(Voice& voice, std::span<float> out) {
    // Source samples per output frame: 2.0 plays an octave higher in half the time. The lower
    // bound keeps every voice moving forward.
    const double step = std::isfinite(voice.pitch) ? std::clamp(voice.pitch, 0.01f, 16.0f) : 1.0;
    const auto length = static_cast<double>(voice.length);
    const std::size_t frames = out.size() / 2;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        if (voice.position >= length) {
            if (!voice.loop) {
                return false;
            }
            // The remainder keeps the fractional position, so 100.5 in a sound of 100 samples
            // becomes 0.5. It also copes with a step longer than the whole sound.
            voice.position = std::fmod(voice.position, length);
        }
        const auto index = static_cast<std::uint32_t>(voice.position);
        const auto fraction = static_cast<float>(voice.position - index);
        // The sample after the last one is the first when looping, silence otherwise.
        const std::uint32_t nextIndex = index + 1 < voice.length ? index + 1 : 0;
        const float next = index + 1 < voice.length || voice.loop ? voice.samples[nextIndex] : 0.0f;
        const float sample = voice.samples[index] + (next - voice.samples[index]) * fraction;
        out[2 * frame] += sample * voice.left;
        out[2 * frame + 1] += sample * voice.right;
        voice.position += step;
    }
    // A one-shot that reaches its end on the block's last frame is freed now, not a block later.
    return voice.loop || voice.position < length;
}

int Mixer::ActiveVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [](const Voice& v) { return v.handle != 0; }));
}

bool Mixer::IsPlaying(std::uint32_t handle) const {
    return handle != 0 && std::any_of(voices_.begin(), voices_.end(),
                                      [handle](const Voice& v) { return v.handle == handle; });
}

}  // namespace sky
