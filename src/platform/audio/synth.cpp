/*
 * Supplies the building blocks for rendered sounds: Silence makes a buffer, AddTone and MixInto
 * add to it, and the other functions reshape it in place or measure it. Times are in seconds and
 * are converted to samples at the fixed rate. The functions keep no state between calls, so equal
 * input gives equal output.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/audio_format.h"

namespace sky::synth {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(kSampleRate);

// xorshift32: a tiny generator of our own so noise never depends on the shared random state.
float NextNoise(std::uint32_t& state) {
    // The state must not be 0: these steps would leave it at 0 and the noise would be a constant
    // -1.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Dividing by 2^31 and subtracting 1 maps the 32-bit range onto -1 to 1.
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

float WaveAt(Wave wave, float phase, std::uint32_t& noise) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::Saw:
            return 2.0f * phase - 1.0f;
        case Wave::Triangle:
            // Phase 0, 0.25, 0.5 and 0.75 give -1, 0, 1 and 0. The phase is expected in [0, 1).
            return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        case Wave::Noise:
            return NextNoise(noise);
    }
    return 0.0f;
}

// The frequency at fraction u of a glide from `from` to `to` (exponential, as pitch is heard).
float Glide(float from, float to, float u) {
    // A ratio needs two positive ends; otherwise the glide is a straight line.
    if (from <= 0.0f || to <= 0.0f) {
        return from + (to - from) * u;
    }
    // Halfway from 900 to 180 Hz this gives about 402 Hz, not the 540 of a straight line.
    return from * std::pow(to / from, u);
}

}  // namespace

std::vector<float> Silence(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(std::max(0.0f, seconds) * kRate), 0.0f);
}

void AddTone(std::span<float> samples, const Tone& tone, std::uint32_t seed) {
    // Replaces the one seed that the noise generator cannot leave.
    std::uint32_t noise = seed == 0 ? 1u : seed;
    const float count = static_cast<float>(std::max<std::size_t>(samples.size(), 1));
    float phase = 0.0f;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        float hz = Glide(tone.from, tone.to, static_cast<float>(i) / count);
        if (tone.vibratoHz > 0.0f) {
            hz *= 1.0f + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
        }
        samples[i] += tone.gain * WaveAt(tone.wave, phase, noise);
        // The phase is summed step by step, so the wave stays continuous while the glide and
        // vibrato change the frequency.
        phase += hz / kRate;
        phase -= std::floor(phase);
    }
}

// A linear rise, an exponential fall towards sustain, and a linear release multiplied on top. The
// decay is a time constant, not a half-life: with sustain 0.4 and decay 0.3, the level 0.3 s after
// the attack is about 0.62. With decay 0 the level goes straight to sustain.
void ApplyEnvelope(std::span<float> samples, float attack, float decay, float sustain,
                   float release) {
    const std::size_t n = samples.size();
    const auto attackEnd = static_cast<std::size_t>(attack * kRate);
    const auto releaseLength = static_cast<std::size_t>(release * kRate);
    // When the release is longer than the buffer it covers all of it, and the sound starts below
    // full level.
    const std::size_t releaseStart = n > releaseLength ? n - releaseLength : 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float level = 1.0f;
        if (i < attackEnd) {
            level = static_cast<float>(i) / static_cast<float>(attackEnd);
        } else if (decay > 0.0f) {
            const float sinceAttack = t - attack;
            level = sustain + (1.0f - sustain) * std::exp(-sinceAttack / decay);
        } else {
            level = sustain;
        }
        if (i >= releaseStart && releaseLength > 0) {
            level *= static_cast<float>(n - i) / static_cast<float>(releaseLength);
        }
        samples[i] *= level;
    }
}

void ApplyDecay(std::span<float> samples, float halfLife) {
    // The factor that, applied once per sample, halves the level every halfLife seconds. The floor
    // of 0.1 ms avoids dividing by zero.
    const float perSample = std::pow(0.5f, 1.0f / (std::max(halfLife, 1e-4f) * kRate));
    float level = 1.0f;
    for (float& sample : samples) {
        sample *= level;
        level *= perSample;
    }
}

void LowPass(std::span<float> samples, float from, float to) {
    const float count = static_cast<float>(std::max<std::size_t>(samples.size(), 1));
    float state = 0.0f;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float cutoff = Glide(from, to, static_cast<float>(i) / count);
        const float alpha = 1.0f - std::exp(-kTwoPi * cutoff / kRate);
        // Moves a fraction alpha of the way to each input: about 0.069 at 500 Hz, and more at
        // higher cutoffs. Starting from 0 softens the first samples.
        state += alpha * (samples[i] - state);
        samples[i] = state;
    }
}

void HighPass(std::span<float> samples, float cutoff) {
    const float alpha = std::exp(-kTwoPi * cutoff / kRate);
    float low = 0.0f;
    for (float& sample : samples) {
        low = alpha * low + (1.0f - alpha) * sample;
        // Subtracts a running low pass, which leaves what lies above the cutoff.
        sample -= low;
    }
}

void Normalize(std::span<float> samples, float peak) {
    float largest = 0.0f;
    for (const float sample : samples) {
        largest = std::max(largest, std::abs(sample));
    }
    // Silence has no peak to scale and stays as it is.
    if (largest <= 0.0f) {
        return;
    }
    const float scale = peak / largest;
    for (float& sample : samples) {
        sample *= scale;
    }
}

void FadeEdges(std::span<float> samples, float seconds) {
    // Limited to half the buffer so the two fades never overlap. At 3 ms each covers 132 samples,
    // and the outermost sample on each side becomes 0.
    const std::size_t length =
        std::min(static_cast<std::size_t>(seconds * kRate), samples.size() / 2);
    for (std::size_t i = 0; i < length; ++i) {
        const float level = static_cast<float>(i) / static_cast<float>(length);
        samples[i] *= level;
        samples[samples.size() - 1 - i] *= level;
    }
}

void MixInto(std::span<float> target, std::span<const float> source, float at, float gain) {
    const auto start = static_cast<std::size_t>(std::max(0.0f, at) * kRate);
    // The target never grows; whatever runs past its end is dropped.
    for (std::size_t i = 0; i < source.size() && start + i < target.size(); ++i) {
        target[start + i] += gain * source[i];
    }
}

float Rms(std::span<const float> samples) {
    if (samples.empty()) {
        return 0.0f;
    }
    double sum = 0.0;
    for (const float sample : samples) {
        // Summed in double so that small squares are not lost in a long buffer.
        sum += static_cast<double>(sample) * sample;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

}  // namespace sky::synth
