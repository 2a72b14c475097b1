#pragma once
// The mixer: a fixed set of voices, each playing mono samples at its own volume, pitch (by
// linear interpolation) and stereo pan, summed into interleaved stereo under a master volume
// and clipped to [-1, 1]. A new sound when every voice is busy takes the voice that started
// earliest. Game-group voices stand still while that group is paused. Mixing allocates
// nothing and touches only the mixer's own state and the immutable samples it was given.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/audio/audio_command.h"

namespace sky {

class Mixer {
public:
    static constexpr int kVoices = 32;

    void Apply(const AudioCommand& command);
    // Overwrites out (interleaved left, right; its size is twice the frames) with the mix.
    void Mix(std::span<float> out);

    // For tests and the inspector: how many voices are sounding or paused.
    int ActiveVoices() const;
    bool IsPlaying(std::uint32_t handle) const;

private:
    struct Voice {
        std::uint32_t handle = 0;  // 0: free
        const float* samples = nullptr;
        std::uint32_t length = 0;
        double position = 0.0;  // in samples
        float pitch = 1.0f;
        float volume = 1.0f;
        float pan = 0.0f;
        float left = 0.0f;  // gains from volume and pan, kept so mixing does no trigonometry
        float right = 0.0f;
        bool loop = false;
        SoundGroup group = SoundGroup::Game;
        std::uint64_t started = 0;  // order of starting; the smallest gives way first
    };

    void Start(const AudioCommand& command);
    Voice* Find(std::uint32_t handle);
    Voice& FreeOrOldest();
    static void UpdateGains(Voice& voice);
    // Adds one voice into out; returns false when it ended.
    static bool MixVoice(Voice& voice, std::span<float> out);

    std::array<Voice, kVoices> voices_{};
    std::uint64_t starts_ = 0;
    float master_ = 1.0f;
    std::array<bool, 2> paused_{};  // by SoundGroup
};

}  // namespace sky
