// The mixer: voices past the limit take the oldest voice's place, loops repeat, one-shots end,
// and volume, pitch, pan, the master volume and the paused game group shape what is heard.
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using sky::AudioCommand;
using sky::Mixer;
using sky::SoundGroup;
using Kind = AudioCommand::Kind;

// A sound of constant level, easy to read back from the mix.
const std::vector<float> kFlat(100, 0.5f);

AudioCommand PlayFlat(std::uint32_t handle, sky::VoiceParams params = {}) {
    return {.kind = Kind::Play,
            .handle = handle,
            .samples = kFlat.data(),
            .length = static_cast<std::uint32_t>(kFlat.size()),
            .params = params};
}

// Mixes frames stereo frames and returns them.
std::vector<float> MixFrames(Mixer& mixer, std::size_t frames) {
    std::vector<float> out(frames * 2, 9.0f);
    mixer.Mix(out);
    return out;
}

TEST(Mixer, ACentredVoiceSoundsEquallyOnBothSidesAtEqualPower) {
    Mixer mixer;
    mixer.Apply(PlayFlat(1));
    const std::vector<float> out = MixFrames(mixer, 4);
    EXPECT_NEAR(out[0], 0.5f / std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(out[1], out[0], 1e-6f);
}

TEST(Mixer, PanVolumeAndMasterScaleEachSide) {
    struct Case {
        float pan, volume, master, left, right;
    };
    const Case cases[] = {
        {-1.0f, 1.0f, 1.0f, 0.5f, 0.0f},
        {1.0f, 1.0f, 1.0f, 0.0f, 0.5f},
        {1.0f, 0.5f, 1.0f, 0.0f, 0.25f},
        {-1.0f, 1.0f, 0.5f, 0.25f, 0.0f},
        {-1.0f, 0.0f, 1.0f, 0.0f, 0.0f},
        {-7.0f, 1.0f, 1.0f, 0.5f, 0.0f},  // beyond the edge: clamped
    };
    for (const Case& c : cases) {
        Mixer mixer;
        mixer.Apply({.kind = Kind::SetMaster, .value = c.master});
        mixer.Apply(PlayFlat(1, {.volume = c.volume, .pan = c.pan}));
        const std::vector<float> out = MixFrames(mixer, 1);
        EXPECT_NEAR(out[0], c.left, 1e-5f) << "pan " << c.pan;
        EXPECT_NEAR(out[1], c.right, 1e-5f) << "pan " << c.pan;
    }
}

TEST(Mixer, AOneShotEndsAfterItsLengthAndAtDoublePitchInHalfOfIt) {
    for (const float pitch : {1.0f, 2.0f}) {
        Mixer mixer;
        mixer.Apply(PlayFlat(1, {.pitch = pitch}));
        const auto heard = static_cast<std::size_t>(static_cast<float>(kFlat.size()) / pitch);
        const std::vector<float> out = MixFrames(mixer, 150);
        EXPECT_GT(out[2 * (heard - 2)], 0.1f) << "pitch " << pitch;
        EXPECT_EQ(out[2 * (heard + 1)], 0.0f) << "pitch " << pitch;
        EXPECT_FALSE(mixer.IsPlaying(1));
    }
}

TEST(Mixer, ALoopPlaysOnUntilStopped) {
    Mixer mixer;
    mixer.Apply(PlayFlat(1, {.loop = true}));
    const std::vector<float> out = MixFrames(mixer, 1000);
    EXPECT_GT(out[2 * 999], 0.1f);
    EXPECT_TRUE(mixer.IsPlaying(1));
    mixer.Apply({.kind = Kind::Stop, .handle = 1});
    EXPECT_EQ(MixFrames(mixer, 4)[0], 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST(Mixer, ANewSoundWhenEveryVoiceIsBusyTakesTheOldestVoice) {
    Mixer mixer;
    for (std::uint32_t handle = 1; handle <= Mixer::kVoices + 3; ++handle) {
        mixer.Apply(PlayFlat(handle, {.loop = true}));
    }
    EXPECT_EQ(mixer.ActiveVoices(), Mixer::kVoices);
    for (std::uint32_t handle = 1; handle <= 3; ++handle) {
        EXPECT_FALSE(mixer.IsPlaying(handle)) << handle;
    }
    EXPECT_TRUE(mixer.IsPlaying(4));
    EXPECT_TRUE(mixer.IsPlaying(Mixer::kVoices + 3));
    // Commands for a voice that gave way are ignored; the sum is clipped, never past 1.
    mixer.Apply({.kind = Kind::SetVolume, .handle = 1, .value = 5.0f});
    for (const float sample : MixFrames(mixer, 8)) {
        EXPECT_LE(std::abs(sample), 1.0f);
    }
}

TEST(Mixer, PausedGameSoundsStandStillWhileUiSoundsPlayOn) {
    Mixer mixer;
    mixer.Apply(PlayFlat(1, {.pan = -1.0f, .group = SoundGroup::Game}));
    mixer.Apply(PlayFlat(2, {.pan = 1.0f, .group = SoundGroup::Ui}));
    mixer.Apply({.kind = Kind::PauseGroup, .value = 1.0f, .params = {.group = SoundGroup::Game}});
    std::vector<float> out = MixFrames(mixer, 150);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_GT(out[1], 0.1f);
    // Resumed, the game sound plays from where it stood: its whole length is still to come.
    mixer.Apply({.kind = Kind::PauseGroup, .value = 0.0f, .params = {.group = SoundGroup::Game}});
    out = MixFrames(mixer, 150);
    EXPECT_GT(out[2 * 90], 0.1f);
    EXPECT_FALSE(mixer.IsPlaying(2));
}

TEST(Mixer, PitchAndVolumeChangeWhilePlaying) {
    Mixer mixer;
    mixer.Apply(PlayFlat(1, {.pan = -1.0f, .loop = true}));
    mixer.Apply({.kind = Kind::SetVolume, .handle = 1, .value = 0.5f});
    EXPECT_NEAR(MixFrames(mixer, 1)[0], 0.25f, 1e-5f);
    mixer.Apply({.kind = Kind::SetPan, .handle = 1, .value = 1.0f});
    EXPECT_NEAR(MixFrames(mixer, 1)[1], 0.25f, 1e-5f);
    // Bad values from a caller neither crash nor make noise out of range.
    mixer.Apply({.kind = Kind::SetPitch, .handle = 1, .value = NAN});
    mixer.Apply({.kind = Kind::SetVolume, .handle = 1, .value = INFINITY});
    for (const float sample : MixFrames(mixer, 8)) {
        EXPECT_TRUE(std::isfinite(sample));
    }
}

}  // namespace
