/*
 * Drives the static Haptics service and checks which requests reach its backend and the trace. A
 * request must pass both the on/off switch and the backend's own support check; one that fails
 * either leaves neither a play nor a trace line. Since the service state is shared by the whole
 * process, the fixture resets it around each test.
 */
#include "platform/haptics/haptics.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/trace.h"

namespace sky {
namespace {

// Counts calls, so a test can see that the service never asks an unsupported device to play.
class UnsupportedCountingBackend final : public HapticBackend {
public:
    // The count lives in the test because the service takes ownership of the backend; the int must
    // outlive it.
    explicit UnsupportedCountingBackend(int* plays) : plays_(plays) {}
    bool Supported() const override { return false; }
    void Play(HapticStyle) override { ++*plays_; }

private:
    int* plays_;
};

class HapticsTest : public ::testing::Test {
protected:
    // Reset on both sides, so that a switch left off or a replaced backend cannot leak into or out
    // of a test.
    void SetUp() override { Haptics::Reset(); }
    void TearDown() override { Haptics::Reset(); }

    std::vector<nlohmann::json> trace_;
    // Declared after trace_, so it is built later and destroyed first: the sink never writes to a
    // dead vector.
    ScopedTraceSink traceSink_{[this](const nlohmann::json& line) { trace_.push_back(line); }};
};

TEST_F(HapticsTest, EachStyleIsPlayedAndTracedByItsName) {
    const std::vector<std::pair<HapticStyle, const char*>> styles = {
        {HapticStyle::LightImpact, "light"},
        {HapticStyle::MediumImpact, "medium"},
        {HapticStyle::RigidImpact, "rigid"},
        {HapticStyle::SoftImpact, "soft"},
        {HapticStyle::Success, "success"}};
    std::vector<HapticStyle> expected;
    for (const auto& [style, name] : styles) {
        Haptics::Play(style);
        expected.push_back(style);
        // Has to be an ASSERT: back() on an empty vector below would be undefined.
        ASSERT_EQ(trace_.size(), expected.size());
        EXPECT_EQ(trace_.back()["ev"], "haptic");
        EXPECT_EQ(trace_.back()["style"], name);
    }
    ASSERT_NE(Haptics::Recording(), nullptr);
    EXPECT_EQ(Haptics::Recording()->Played(), expected);
}

TEST_F(HapticsTest, WithTheSwitchOffNothingPlays) {
    Haptics::SetEnabled(false);
    Haptics::Play(HapticStyle::LightImpact);
    EXPECT_TRUE(Haptics::IsSupported());
    EXPECT_EQ(Haptics::Recording()->Total(), 0u);
    EXPECT_TRUE(trace_.empty());

    Haptics::SetEnabled(true);
    Haptics::Play(HapticStyle::Success);
    // Only the later request shows up, so one made while the switch was off is dropped, not
    // queued.
    EXPECT_EQ(Haptics::Recording()->Played(), std::vector<HapticStyle>{HapticStyle::Success});
}

TEST_F(HapticsTest, AnUnsupportedBackendIsNeverAskedToPlay) {
    int plays = 0;
    Haptics::SetBackend(std::make_unique<UnsupportedCountingBackend>(&plays));
    EXPECT_FALSE(Haptics::IsSupported());
    EXPECT_EQ(Haptics::Recording(), nullptr);
    Haptics::Play(HapticStyle::RigidImpact);
    EXPECT_EQ(plays, 0);

    // A null backend is a valid setting and behaves as unsupported.
    Haptics::SetBackend(nullptr);
    EXPECT_FALSE(Haptics::IsSupported());
    Haptics::Play(HapticStyle::RigidImpact);
    EXPECT_TRUE(trace_.empty());
}

TEST_F(HapticsTest, ResetAtStartTurnsTheSwitchBackOn) {
    Haptics::SetEnabled(false);
    Haptics::SetBackend(nullptr);
    Haptics::Reset();
    EXPECT_TRUE(Haptics::IsEnabled());
    Haptics::Play(HapticStyle::MediumImpact);
    ASSERT_NE(Haptics::Recording(), nullptr);
    EXPECT_EQ(Haptics::Recording()->Total(), 1u);
}

TEST(RecordingHapticBackend, KeepsTheLatestRequestsWithinItsCapacity) {
    RecordingHapticBackend backend;
    const std::size_t extra = 3;
    for (std::size_t i = 0; i < RecordingHapticBackend::kCapacity + extra; ++i) {
        backend.Play(i % 2 == 0 ? HapticStyle::LightImpact : HapticStyle::Success);
    }
    std::vector<HapticStyle> played = backend.Played();
    EXPECT_EQ(backend.Total(), RecordingHapticBackend::kCapacity + extra);
    ASSERT_EQ(played.size(), RecordingHapticBackend::kCapacity);
    // With three requests too many, indices 0 to 2 fall out and the oldest kept is index 3, an odd
    // one, hence Success. Total still counts the dropped ones.
    EXPECT_EQ(played.front(), HapticStyle::Success);
    EXPECT_EQ(played.back(), HapticStyle::LightImpact);
}

}  // namespace
}  // namespace sky
