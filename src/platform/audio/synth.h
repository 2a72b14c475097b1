#pragma once
// Building blocks for sounds made in code: oscillators, noise, envelopes and filters that
// write into or shape a mono buffer at kSampleRate. Every function is deterministic (the noise
// has its own seeded generator), so a sound renders the same on every machine and run.
#include <cstdint>
#include <span>
#include <vector>

namespace sky::synth {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// A tone whose frequency glides exponentially from `from` to `to` hertz over its length.
struct Tone {
    Wave wave = Wave::Sine;
    float from = 440.0f;
    float to = 440.0f;
    float gain = 1.0f;
    float vibratoHz = 0.0f;     // frequency wobble rate; 0: none
    float vibratoDepth = 0.0f;  // as a fraction of the frequency
};

// A silent buffer of that many seconds.
std::vector<float> Silence(float seconds);
// Adds the tone over the whole buffer; noise draws from its own generator seeded with seed.
void AddTone(std::span<float> samples, const Tone& tone, std::uint32_t seed = 1);
// Attack–decay–sustain–release amplitude shape over the whole buffer: a linear rise over
// attack, an exponential fall to sustain over decay, a hold, and a linear release at the end.
void ApplyEnvelope(std::span<float> samples, float attack, float decay, float sustain,
                   float release);
// An exponential fade with that half-life in seconds, from full at the start.
void ApplyDecay(std::span<float> samples, float halfLife);
// One-pole low-pass with the cutoff gliding from `from` to `to` hertz.
void LowPass(std::span<float> samples, float from, float to);
// One-pole high-pass at a fixed cutoff.
void HighPass(std::span<float> samples, float cutoff);
// Scales the buffer so that its largest sample has magnitude peak.
void Normalize(std::span<float> samples, float peak);
// Short linear fades at both ends so a loop or a cut never clicks.
void FadeEdges(std::span<float> samples, float seconds);
// Mixes source into target starting at second `at` (clipped to target's length).
void MixInto(std::span<float> target, std::span<const float> source, float at, float gain);

// Root-mean-square level of the samples (0 for none).
float Rms(std::span<const float> samples);

}  // namespace sky::synth
