// SoundEmitter: an object's sound plays when the object comes out (not when a pool copies it
// and puts it away at once), a loop plays while its object is active, and what it plays is
// traced by name.
#include "platform/audio/sound_emitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/trace.h"
#include "platform/platform_world.h"
#include "platform/scene/game_object.h"

namespace sky {
namespace {

// PlatformWorld supplies the world and Frames, which steps it. Audio is static and outlives the
// world, hence the reset on both sides of a test.
class SoundEmitterTest : public ::testing::Test, public test::PlatformWorld {
protected:
    void SetUp() override { Audio::Reset(); }
    void TearDown() override { Audio::Reset(); }

    // Puts the object away before adding the emitter, so sound and playOnEnable are set before
    // anything activates it. The test then decides when it comes out. A second call points object
    // at the new one; the earlier object stays in the world.
    SoundEmitter& Make(const std::string& sound, bool playOnEnable) {
        object = world.CreateGameObject("source");
        object->SetActive(false);
        auto* emitter = object->AddComponent<SoundEmitter>();
        emitter->sound = sound;
        emitter->playOnEnable = playOnEnable;
        return *emitter;
    }

    // Names of the sounds traced so far, in order and with repeats kept, so a sound that plays
    // twice shows up twice.
    std::vector<std::string> Heard() const {
        std::vector<std::string> names;
        for (const nlohmann::json& line : trace_) {
            if (line["ev"] == "sound") {
                names.push_back(line["name"]);
            }
        }
        return names;
    }

    GameObject* object = nullptr;
    std::vector<nlohmann::json> trace_;
    ScopedTraceSink sink_{[this](const nlohmann::json& line) { trace_.push_back(line); }};
};

TEST_F(SoundEmitterTest, AnObjectComingOutPlaysItsSoundOnceThatFrame) {
    Make("shot", true);
    object->SetActive(true);
    // More than one frame, so a sound wrongly repeated on a later frame would be caught.
    Frames(3);
    EXPECT_EQ(Heard(), std::vector<std::string>{"shot"});
}

TEST_F(SoundEmitterTest, AnObjectPutAwayInTheFrameItCameOutStaysSilent) {
    Make("shot", true);
    object->SetActive(true);
    // No frame passes between the two calls, so the emitter must not play inside SetActive(true)
    // itself; it has to wait and see whether the object is still out.
    object->SetActive(false);
    Frames(3);
    EXPECT_TRUE(Heard().empty());
}

TEST_F(SoundEmitterTest, ALoopPlaysWhileItsObjectIsActiveAndStartsAgainWhenItComesBack) {
    SoundEmitter& rotor = Make("rotor", true);
    object->SetActive(true);
    Frames(2);
    EXPECT_TRUE(rotor.IsPlaying());
    object->SetActive(false);
    // Checked with no frame in between: putting the object away stops the loop at once.
    EXPECT_FALSE(rotor.IsPlaying());
    object->SetActive(true);
    Frames(2);
    EXPECT_TRUE(rotor.IsPlaying());
    EXPECT_EQ(Heard(), (std::vector<std::string>{"rotor", "rotor"}));
}

TEST_F(SoundEmitterTest, AnUnknownSoundOrNoneIsNeverHeard) {
    for (const char* name : {"", "no such sound"}) {
        SoundEmitter& emitter = Make(name, true);
        object->SetActive(true);
        Frames(2);
        // Tries the direct call as well as activation, since both must cope with a name that has
        // no sound.
        emitter.Play();
        EXPECT_FALSE(emitter.IsPlaying());
    }
    EXPECT_TRUE(Heard().empty());
}

}  // namespace
}  // namespace sky
