// The sound service: what it traces, what it sends to a device's mixer, and how the sound
// switch and the game's pause reach that mixer.
#include "platform/audio/audio.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/core/trace.h"

namespace {

// A device that mixes what it is sent at once, so tests can hear it.
class MixingBackend final : public sky::AudioBackend {
public:
    explicit MixingBackend(sky::Mixer& mixer) : mixer_(mixer) {}
    bool Plays() const override { return true; }
    void Submit(const sky::AudioCommand& command) override { mixer_.Apply(command); }

private:
    // Held by reference, so the mixer has to outlive the backend handed to Audio.
    sky::Mixer& mixer_;
};

// Audio is static state shared by these tests, so it is reset before and after each one; a switch
// or pause left behind would silence the next.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { sky::Audio::Reset(); }
    void TearDown() override { sky::Audio::Reset(); }

    // Returns the peak of the next stretch of sound over both channels: 64 frames are 128 samples.
    // Mixing moves the voices on, so two calls in a row hear different stretches.
    float Loudest(std::size_t frames = 64) {
        std::vector<float> out(frames * 2);
        mixer_.Mix(out);
        float loudest = 0.0f;
        for (const float sample : out) {
            loudest = std::max(loudest, std::abs(sample));
        }
        return loudest;
    }

    std::vector<nlohmann::json> trace_;
    // Declared after trace_, so the sink is destroyed before the vector its callback writes to.
    sky::ScopedTraceSink sink_{[this](const nlohmann::json& line) { trace_.push_back(line); }};
    sky::Mixer mixer_;
};

TEST_F(AudioTest, ASoundIsTracedByNameAndAnUnknownOneIsNot) {
    EXPECT_TRUE(sky::Audio::Play("shot"));
    EXPECT_FALSE(sky::Audio::Play("no such sound"));
    ASSERT_EQ(trace_.size(), 1u);
    EXPECT_EQ(trace_[0]["ev"], "sound");
    EXPECT_EQ(trace_[0]["name"], "shot");
}

TEST_F(AudioTest, TheSwitchSilencesTheDeviceAndTheTraceAndALoopResumesWhenItIsBackOn) {
    sky::Audio::SetBackend(std::make_unique<MixingBackend>(mixer_));
    sky::Audio::SetEnabled(false);
    sky::SoundHandle rotor = sky::Audio::Play("rotor");
    EXPECT_TRUE(trace_.empty());
    EXPECT_EQ(Loudest(), 0.0f);
    sky::Audio::SetEnabled(true);
    // There is no second Play: the handle taken while the switch was off stands for a loop that is
    // heard from now on.
    EXPECT_GT(Loudest(4096), 0.05f);
    sky::Audio::Stop(rotor);
    EXPECT_FALSE(rotor);
    EXPECT_EQ(Loudest(), 0.0f);
}

TEST_F(AudioTest, GameSoundsWaitOutThePauseAndClicksDoNot) {
    sky::Audio::SetBackend(std::make_unique<MixingBackend>(mixer_));
    // Set before either sound is asked for, so this covers sounds started during a pause, not ones
    // caught midway.
    sky::Audio::SetGamePaused(true);
    sky::Audio::Play("music");
    EXPECT_EQ(Loudest(4096), 0.0f);
    sky::Audio::Play("click");
    EXPECT_GT(Loudest(), 0.05f);
    sky::Audio::SetGamePaused(false);
    EXPECT_GT(Loudest(8192), 0.05f);
}

}  // namespace
