/*
 * Builds each sound by layering tones and noise from the synth, then filtering, shaping and
 * scaling the buffer. Order matters: a filter or decay affects only what was added before it.
 * One-shots end in Finish, which sets the peak and fades both edges, while loops only normalise
 * and rely on whole cycles or quiet ends to repeat smoothly. The table at the end ties each name
 * to its render function, loop flag and group.
 */
#include "platform/audio/sound_effects.h"

#include <array>
#include <cmath>
#include <numbers>

#include "platform/audio/audio_format.h"
#include "platform/audio/synth.h"

namespace sky {
namespace {

using synth::Tone;
using synth::Wave;
using Samples = std::vector<float>;

constexpr float kRate = static_cast<float>(kSampleRate);

// A slice of the buffer from second `at`, `length` seconds long (clipped to the buffer).
std::span<float> Slice(Samples& samples, float at, float length) {
    // Both times must be zero or more, as they are cast to an unsigned count. A start past the end
    // gives an empty slice.
    const auto start = std::min(samples.size(), static_cast<std::size_t>(at * kRate));
    const auto count = std::min(samples.size() - start, static_cast<std::size_t>(length * kRate));
    return std::span<float>(samples).subspan(start, count);
}

// A plucked note: the tone over [at, at + length) fading with that half-life.
void Note(Samples& samples, Wave wave, float hz, float at, float length, float gain,
          float halfLife) {
    std::span<float> slice = Slice(samples, at, length);
    // The note is shaped in its own buffer, because the envelope and decay scale everything they
    // are given; adding it afterwards lets notes overlap.
    Samples note(slice.size(), 0.0f);
    synth::AddTone(note, {.wave = wave, .from = hz, .to = hz, .gain = gain});
    // A 5 ms rise and a release of at most 30 ms keep the note from clicking; short notes release
    // over half their length.
    synth::ApplyEnvelope(note, 0.005f, 0.0f, 1.0f, std::min(0.03f, length / 2));
    synth::ApplyDecay(note, halfLife);
    for (std::size_t i = 0; i < slice.size(); ++i) {
        slice[i] += note[i];
    }
}

// Note 69 is 440 Hz and 12 steps double it, so 81 is 880 Hz and 60 about 261.6 Hz.
float Midi(int note) {
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

// Multiplies by a rise and fall `rate` times a second: chop, pulse or crackle.
void Pulse(std::span<float> samples, float rate, float depth) {
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float phase = rate * static_cast<float>(i) / kRate;
        // The cosine starts at 1, so the first sample gets the lowest gain, 1 - depth: with depth
        // 0.9 the gain swings between 0.1 and 1.
        const float wave = 0.5f + 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * phase);
        samples[i] *= 1.0f - depth * wave;
    }
}

// For one-shots. The peak is set before the fade, so a peak within the first or last 3 ms ends up
// lower. Loops don't use this, since the fade would leave a dip at each repeat.
Samples Finish(Samples samples, float peak) {
    synth::Normalize(samples, peak);
    synth::FadeEdges(samples, 0.003f);
    return samples;
}

Samples Rotor() {
    // Filtered noise chopped 12 times a second: 6 whole chops in the loop, so it repeats
    // without a seam. Its pitch follows the vehicle's speed at play time.
    Samples s = synth::Silence(0.5f);
    synth::AddTone(s, {.wave = Wave::Noise, .gain = 1.0f}, 7);
    synth::LowPass(s, 500.0f, 500.0f);
    // Added after the filter, so it passes untouched; 48 Hz makes 24 whole cycles in the half
    // second and meets itself at the seam.
    synth::AddTone(s, {.wave = Wave::Sine, .from = 48.0f, .to = 48.0f, .gain = 0.08f});
    // The chop is at its quietest where the loop joins, which hides the jump in the noise.
    Pulse(s, 12.0f, 0.9f);
    synth::Normalize(s, 0.45f);
    return s;
}

// Every rate here (110, 220 and 4 Hz) completes whole cycles in the one-second buffer, so the loop
// closes without a step. A new length or frequency must keep that.
Samples SaucerHum() {
    Samples s = synth::Silence(1.0f);
    synth::AddTone(
        s, {.from = 110.0f, .to = 110.0f, .gain = 0.6f, .vibratoHz = 4.0f, .vibratoDepth = 0.01f});
    synth::AddTone(s, {.wave = Wave::Triangle, .from = 220.0f, .to = 220.0f, .gain = 0.25f});
    Pulse(s, 4.0f, 0.3f);
    synth::Normalize(s, 0.4f);
    return s;
}

Samples Shot() {
    Samples s = synth::Silence(0.12f);
    synth::AddTone(s, {.wave = Wave::Noise, .gain = 0.7f}, 11);
    synth::AddTone(s, {.wave = Wave::Square, .from = 900.0f, .to = 180.0f, .gain = 0.4f});
    // The cutoff falls along the sound, so it starts bright and ends dull.
    synth::LowPass(s, 7000.0f, 1200.0f);
    // 0.12 s is 4.8 half-lives, which leaves under 4 percent of the level for the edge fade to
    // remove.
    synth::ApplyDecay(s, 0.025f);
    return Finish(s, 0.6f);
}

// Built like Shot but longer and duller: a lower glide and half the cutoff at both ends.
Samples EnemyShot() {
    Samples s = synth::Silence(0.16f);
    synth::AddTone(s, {.wave = Wave::Noise, .gain = 0.8f}, 13);
    synth::AddTone(s, {.wave = Wave::Saw, .from = 420.0f, .to = 90.0f, .gain = 0.5f});
    synth::LowPass(s, 3500.0f, 600.0f);
    synth::ApplyDecay(s, 0.035f);
    return Finish(s, 0.55f);
}

Samples Hit() {
    Samples s = synth::Silence(0.3f);
    synth::AddTone(s, {.wave = Wave::Noise, .gain = 0.8f}, 17);
    synth::LowPass(s, 2500.0f, 250.0f);
    // Comes after the filter so that only the noise is dulled, while the decay below shapes both.
    synth::AddTone(s, {.wave = Wave::Sine, .from = 180.0f, .to = 55.0f, .gain = 0.7f});
    synth::ApplyDecay(s, 0.06f);
    return Finish(s, 0.75f);
}

// Shared by both explosions: noise whose cutoff sinks to 80 Hz over an unfiltered falling sine.
// The seed fixes the noise, so each blast renders the same on every run.
Samples Blast(float seconds, float cutoff, float halfLife, std::uint32_t seed) {
    Samples s = synth::Silence(seconds);
    synth::AddTone(s, {.wave = Wave::Noise, .gain = 1.0f}, seed);
    synth::LowPass(s, cutoff, 80.0f);
    synth::AddTone(s, {.wave = Wave::Sine, .from = 90.0f, .to = 28.0f, .gain = 0.6f});
    // With no decay and a sustain of 1, this is just a 4 ms rise and a fade over the last third;
    // ApplyDecay gives the main fall.
    synth::ApplyEnvelope(s, 0.004f, 0.0f, 1.0f, seconds / 3);
    synth::ApplyDecay(s, halfLife);
    return Finish(s, 0.85f);
}

Samples Explosion() {
    return Blast(0.9f, 1600.0f, 0.16f, 19);
}

Samples BombBlast() {
    return Blast(1.3f, 1000.0f, 0.25f, 23);
}

Samples RadarTone() {
    // One beep a quarter second: looped, with its pitch raised as the radar fills.
    Samples s = synth::Silence(0.25f);
    // The beep fills 0.09 s and the rest is silence, so the loop joins in silence. Playing it at
    // pitch 2 also halves the repeat time to 0.125 s.
    Note(s, Wave::Sine, 880.0f, 0.0f, 0.09f, 1.0f, 0.04f);
    synth::Normalize(s, 0.35f);
    return s;
}

Samples Alarm() {
    Samples s = synth::Silence(0.8f);
    for (int i = 0; i < 4; ++i) {
        const float hz = i % 2 == 0 ? 988.0f : 740.0f;
        // Notes start every 0.2 s and last 0.19 s, leaving a 10 ms gap between the two alternating
        // pitches.
        Note(s, Wave::Square, hz, 0.2f * static_cast<float>(i), 0.19f, 0.5f, 0.3f);
    }
    synth::LowPass(s, 4000.0f, 4000.0f);
    return Finish(s, 0.5f);
}

Samples AimTick() {
    Samples s = synth::Silence(0.04f);
    synth::AddTone(s, {.from = 1800.0f, .to = 1400.0f});
    synth::ApplyDecay(s, 0.008f);
    return Finish(s, 0.35f);
}

Samples Rope() {
    Samples s = synth::Silence(0.45f);
    synth::AddTone(s, {.wave = Wave::Noise}, 29);
    // The rising cutoff brightens the noise as it goes, while the high pass takes out the rumble.
    synth::LowPass(s, 600.0f, 2200.0f);
    synth::HighPass(s, 250.0f);
    // Rises for 0.15 s, holds for 0.05 s and fades for the last 0.25 s of the 0.45 s.
    synth::ApplyEnvelope(s, 0.15f, 0.0f, 1.0f, 0.25f);
    return Finish(s, 0.35f);
}

Samples Arpeggio(std::span<const int> notes, float step, float seconds, Wave wave, float peak) {
    Samples s = synth::Silence(seconds);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const float at = step * static_cast<float>(i);
        // Each note may ring to the end of the buffer, so later notes sound over the tails of
        // earlier ones. The last start must come before the end or that note is lost.
        Note(s, wave, Midi(notes[i]), at, seconds - at, 0.6f, 0.18f);
    }
    return Finish(s, peak);
}

Samples RescueChime() {
    constexpr std::array notes{84, 88, 91, 96};  // C E G C, high
    return Arpeggio(notes, 0.09f, 0.7f, Wave::Sine, 0.6f);
}

Samples Coin() {
    Samples s = synth::Silence(0.22f);
    // A half-life of 0.5 s over 0.06 s keeps this first note almost level; the second follows at
    // once and dies away, filling the buffer exactly.
    Note(s, Wave::Square, Midi(83), 0.0f, 0.06f, 0.4f, 0.5f);
    Note(s, Wave::Square, Midi(88), 0.06f, 0.16f, 0.4f, 0.06f);
    synth::LowPass(s, 6000.0f, 6000.0f);
    return Finish(s, 0.35f);
}

Samples Chest() {
    Samples s = synth::Silence(0.6f);
    // The thump has its own buffer so that its filter and decay don't touch the notes.
    Samples thump = synth::Silence(0.15f);
    synth::AddTone(thump, {.wave = Wave::Noise}, 31);
    synth::LowPass(thump, 900.0f, 200.0f);
    synth::ApplyDecay(thump, 0.03f);
    synth::MixInto(s, thump, 0.0f, 1.0f);
    constexpr std::array sparkle{79, 83, 86, 91};
    for (std::size_t i = 0; i < sparkle.size(); ++i) {
        // Notes start at 0.1, 0.16, 0.22 and 0.28 s; the last ends at 0.58 s, just inside the
        // buffer.
        Note(s, Wave::Triangle, Midi(sparkle[i]), 0.1f + 0.06f * static_cast<float>(i), 0.3f, 0.4f,
             0.08f);
    }
    return Finish(s, 0.6f);
}

Samples Power() {
    Samples s = synth::Silence(0.6f);
    synth::AddTone(s, {.wave = Wave::Saw,
                       .from = 260.0f,
                       .to = 1300.0f,
                       .gain = 0.6f,
                       .vibratoHz = 14.0f,
                       .vibratoDepth = 0.03f});
    // The cutoff opens as the pitch climbs, so the sweep gets brighter as well as higher.
    synth::LowPass(s, 1500.0f, 5000.0f);
    synth::ApplyEnvelope(s, 0.02f, 0.3f, 0.4f, 0.15f);
    return Finish(s, 0.5f);
}

Samples Shield() {
    Samples s = synth::Silence(0.8f);
    synth::AddTone(
        s, {.from = 220.0f, .to = 330.0f, .gain = 0.6f, .vibratoHz = 7.0f, .vibratoDepth = 0.02f});
    // Both layers rise by the same ratio, 1.5, with the same vibrato, so they stay an octave apart
    // all the way.
    synth::AddTone(s, {.wave = Wave::Triangle,
                       .from = 440.0f,
                       .to = 660.0f,
                       .gain = 0.3f,
                       .vibratoHz = 7.0f,
                       .vibratoDepth = 0.02f});
    synth::ApplyEnvelope(s, 0.08f, 0.3f, 0.5f, 0.3f);
    return Finish(s, 0.5f);
}

Samples BombFuse() {
    // A hiss that crackles 20 times a second; looped until the bomb goes off.
    Samples s = synth::Silence(0.5f);
    synth::AddTone(s, {.wave = Wave::Noise}, 37);
    synth::HighPass(s, 2500.0f);
    // Ten whole pulses fit in the half second, and the loop joins at the quietest point.
    Pulse(s, 20.0f, 0.7f);
    synth::Normalize(s, 0.3f);
    return s;
}

Samples Click() {
    Samples s = synth::Silence(0.035f);
    synth::AddTone(s, {.wave = Wave::Triangle, .from = 1300.0f, .to = 700.0f});
    synth::ApplyDecay(s, 0.008f);
    return Finish(s, 0.4f);
}

Samples Win() {
    constexpr std::array notes{72, 76, 79, 84, 88};
    return Arpeggio(notes, 0.12f, 1.4f, Wave::Triangle, 0.6f);
}

Samples Fail() {
    Samples s = synth::Silence(1.3f);
    constexpr std::array notes{67, 66, 65, 64};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const float at = 0.25f * static_cast<float>(i);
        // The last note starts at 0.75 s and holds for 0.55 s, ending exactly with the buffer.
        Note(s, Wave::Square, Midi(notes[i]), at, i + 1 == notes.size() ? 0.55f : 0.24f, 0.5f,
             0.4f);
    }
    synth::LowPass(s, 1800.0f, 900.0f);
    return Finish(s, 0.5f);
}

Samples Music() {
    // Eight seconds at 120 beats a minute: C, A minor, F, G, a bar each, a soft bass on every
    // beat and a triangle arpeggio on every half beat. Quiet, so effects stand out over it.
    constexpr float kHalfBeat = 0.25f;
    constexpr std::array<std::array<int, 3>, 4> chords{
        {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
    Samples s = synth::Silence(8.0f);
    for (int step = 0; step < 32; ++step) {
        // Eight half beats make a bar, so steps 0 to 7 use the first chord and 24 to 31 the last.
        const auto& chord = chords[static_cast<std::size_t>(step / 8)];
        const float at = kHalfBeat * static_cast<float>(step);
        // Picks chord notes 0, 1, 2, 1 in turn: the first bar plays 72, 76, 79, 76 once raised an
        // octave.
        const int pick = step % 4 == 3 ? 1 : step % 4;
        Note(s, Wave::Triangle, Midi(chord[static_cast<std::size_t>(pick)] + 12), at, kHalfBeat,
             0.3f, 0.12f);
        if (step % 2 == 0) {
            // The root an octave down, held for a full beat. The last starts at 7.5 s and ends at
            // 8 s, so the loop cuts no note short.
            Note(s, Wave::Sine, Midi(chord[0] - 12), at, 2 * kHalfBeat, 0.5f, 0.2f);
        }
    }
    synth::LowPass(s, 3000.0f, 3000.0f);
    synth::Normalize(s, 0.22f);
    return s;
}

// The position in this table is the effect's id, and SoundBank stores samples in the same order,
// so inserting or moving a row changes ids. Only the click is in the Ui group, so pausing Game
// leaves it audible.
const std::array kEffects{
    SoundEffect{"rotor", true, SoundGroup::Game, Rotor},
    SoundEffect{"saucer_hum", true, SoundGroup::Game, SaucerHum},
    SoundEffect{"shot", false, SoundGroup::Game, Shot},
    SoundEffect{"enemy_shot", false, SoundGroup::Game, EnemyShot},
    SoundEffect{"hit", false, SoundGroup::Game, Hit},
    SoundEffect{"explosion", false, SoundGroup::Game, Explosion},
    SoundEffect{"radar", true, SoundGroup::Game, RadarTone},
    SoundEffect{"alarm", false, SoundGroup::Game, Alarm},
    SoundEffect{"aim_tick", false, SoundGroup::Game, AimTick},
    SoundEffect{"rope", false, SoundGroup::Game, Rope},
    SoundEffect{"rescue", false, SoundGroup::Game, RescueChime},
    SoundEffect{"coin", false, SoundGroup::Game, Coin},
    SoundEffect{"chest", false, SoundGroup::Game, Chest},
    SoundEffect{"power", false, SoundGroup::Game, Power},
    SoundEffect{"shield", false, SoundGroup::Game, Shield},
    SoundEffect{"bomb_fuse", true, SoundGroup::Game, BombFuse},
    SoundEffect{"bomb_blast", false, SoundGroup::Game, BombBlast},
    SoundEffect{"click", false, SoundGroup::Ui, Click},
    SoundEffect{"win", false, SoundGroup::Game, Win},
    SoundEffect{"fail", false, SoundGroup::Game, Fail},
    SoundEffect{"music", true, SoundGroup::Game, Music},
};

}  // namespace

std::span<const SoundEffect> SoundEffects() {
    return kEffects;
}

// Needs an exact match; an empty name finds nothing.
std::optional<int> FindSoundEffect(std::string_view name) {
    for (std::size_t i = 0; i < kEffects.size(); ++i) {
        if (kEffects[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

}  // namespace sky
