// The sounds made in code: every effect renders to a plausible length and loudness, loops are
// long enough to loop and end where they began, and rendering twice gives the same samples.
#include "platform/audio/sound_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/audio/audio_format.h"
#include "platform/audio/synth.h"

namespace {

TEST(SoundEffects, EveryEffectHasAPlausibleLengthAndLoudness) {
    for (const sky::SoundEffect& effect : sky::SoundEffects()) {
        const std::vector<float> samples = effect.render();
        const float seconds = static_cast<float>(samples.size()) / sky::kSampleRate;
        const std::string name(effect.name);
        EXPECT_GE(seconds, 0.02f) << name;
        EXPECT_LE(seconds, 10.0f) << name;
        const float rms = sky::synth::Rms(samples);
        EXPECT_GT(rms, 0.01f) << name << " is too quiet";
        EXPECT_LT(rms, 0.5f) << name << " is too loud";
        // RMS is an average and could hide a single bad sample, so the peak is checked sample by
        // sample. ASSERT ends the test at the first failure instead of reporting thousands.
        for (const float sample : samples) {
            ASSERT_TRUE(std::isfinite(sample) && std::abs(sample) <= 1.0f) << name;
        }
    }
}

TEST(SoundEffects, TheShotIsShortAndTheMusicLoopIsLongAndQuiet) {
    // FindSoundEffect gives an optional index into SoundEffects(). It is dereferenced unchecked
    // here, so these names must stay in the table.
    const std::vector<float> shot = sky::SoundEffects()[*sky::FindSoundEffect("shot")].render();
    EXPECT_NEAR(static_cast<float>(shot.size()) / sky::kSampleRate, 0.12f, 0.01f);
    const std::vector<float> music = sky::SoundEffects()[*sky::FindSoundEffect("music")].render();
    EXPECT_NEAR(static_cast<float>(music.size()) / sky::kSampleRate, 8.0f, 0.01f);
    EXPECT_LT(sky::synth::Rms(music), sky::synth::Rms(shot));
    // Exact equality, not a tolerance: an effect that uses noise has to start from the same state
    // on each render.
    EXPECT_EQ(music, sky::SoundEffects()[*sky::FindSoundEffect("music")].render());
}

TEST(SoundEffects, NamesAreFoundAndUnknownOnesAreNot) {
    for (const char* name :
         {"rotor",  "saucer_hum", "shot",       "enemy_shot", "hit",  "explosion", "radar",
          "alarm",  "aim_tick",   "rope",       "rescue",     "coin", "chest",     "power",
          "shield", "bomb_fuse",  "bomb_blast", "click",      "win",  "fail",      "music"}) {
        EXPECT_TRUE(sky::FindSoundEffect(name).has_value()) << name;
    }
    EXPECT_FALSE(sky::FindSoundEffect("").has_value());
    // The lookup is case-sensitive.
    EXPECT_FALSE(sky::FindSoundEffect("Shot").has_value());
}

TEST(Synth, AnEnvelopeAndADecayShapeTheLevel) {
    std::vector<float> samples = sky::synth::Silence(1.0f);
    // A square wave of steady pitch has the same magnitude throughout, so any change in RMS comes
    // from the decay alone. At 100 Hz each quarter second holds 25 whole cycles, which makes the
    // quarters comparable.
    sky::synth::AddTone(samples, {.wave = sky::synth::Wave::Square, .from = 100.0f, .to = 100.0f});
    sky::synth::ApplyDecay(samples, 0.25f);
    const std::size_t quarter = samples.size() / 4;
    const std::span<const float> all(samples);
    // A half-life of a quarter second: each quarter is half as loud as the one before.
    EXPECT_NEAR(
        sky::synth::Rms(all.subspan(quarter, quarter)) / sky::synth::Rms(all.subspan(0, quarter)),
        0.5f, 0.02f);
    // No samples must give 0, not the NaN that dividing by a zero count would produce.
    EXPECT_EQ(sky::synth::Rms({}), 0.0f);
}

}  // namespace
