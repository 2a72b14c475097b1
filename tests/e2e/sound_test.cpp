// What a run sounds like: the trace names every sound a scripted win of the first level makes
// (the shot, the hit, the rescue, the coins, the win) at the moment of its cause, --mute and
// the sound switch silence them, the shipped data names only sounds that exist, and the real
// device path, recorded through SDL's disk audio driver, writes
// as much sound as the run has frames: loud while playing, silent while muted or paused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/audio.h"
#include "support/run_skyhook.h"

namespace {

constexpr double kSampleRate = 44100.0;

std::string WinScript() {
    return (std::filesystem::path(SKYHOOK_TEST_DATA) / "scripts" / "level01_win.jsonl").string();
}

// The first level from the start screen, past its tutorial, with the recorded winning input.
sky::test::RunResult PlayFirstLevel(const std::string& name, const std::string& arguments) {
    const auto dir = sky::test::FreshTempDir("sound-" + name);
    return sky::test::PlayGame({.dir = dir,
                                .frames = 1500,
                                .data = sky::test::TutorialSeenDataDir(dir),
                                .input = WinScript(),
                                .arguments = arguments});
}

std::vector<int> SoundFrames(const sky::test::RunResult& run, const std::string& name) {
    return sky::test::FramesOf(run.Events("sound", "name", name));
}

TEST(SoundTrace, AWinOfTheFirstLevelSoundsEachOfItsMomentsAndMuteSilencesThem) {
    const sky::test::RunResult run = PlayFirstLevel("trace", "");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.Count("game_end"), 1u) << run.output;

    // Shots sound in the frame after they leave the muzzle, when the pooled bullet is out.
    const std::vector<int> shots = sky::test::FramesOf(run.Events("shot"));
    const std::vector<int> shotSounds = SoundFrames(run, "shot");
    ASSERT_FALSE(shots.empty());
    ASSERT_EQ(shotSounds.size(), shots.size());
    for (std::size_t i = 0; i < shots.size(); ++i) {
        EXPECT_LE(shotSounds[i] - shots[i], 1) << "shot " << i;
        EXPECT_GE(shotSounds[i] - shots[i], 0) << "shot " << i;
    }
    EXPECT_FALSE(SoundFrames(run, "hit").empty());
    EXPECT_EQ(SoundFrames(run, "rescue"), sky::test::FramesOf(run.Events("hostage_saved")));
    EXPECT_EQ(SoundFrames(run, "chest"), sky::test::FramesOf(run.Events("chest_collected")));
    EXPECT_EQ(SoundFrames(run, "win"), sky::test::FramesOf(run.Events("game_end")));
    EXPECT_FALSE(SoundFrames(run, "coin").empty());
    EXPECT_FALSE(SoundFrames(run, "aim_tick").empty());
    // The engine and the music loop start once, with the level; Play is clicked.
    EXPECT_EQ(SoundFrames(run, "rotor").size(), 1u);
    EXPECT_EQ(SoundFrames(run, "music").size(), 1u);
    EXPECT_EQ(SoundFrames(run, "click").size(), 1u);

    const sky::test::RunResult muted = PlayFirstLevel("mute", "--mute");
    ASSERT_EQ(muted.exitCode, 0) << muted.output;
    EXPECT_EQ(muted.Count("sound"), 0u);
    EXPECT_EQ(muted.Count("game_end"), 1u) << "muted, the game plays the same";
}

TEST(SoundSwitch, TheStartScreensSwitchSilencesTheGameAndThePauseMenusBringsItBack) {
    const auto dir = sky::test::FreshTempDir("sound-switch");
    const sky::test::RunResult run = sky::test::PlayGame({
        .dir = dir,
        .script = sky::test::TapScript(5, "Canvas/StartUI/SoundButton") +
                  sky::test::TapScript(10, "Canvas/StartUI/PlayButton") +
                  sky::test::TapScript(60, "Canvas/InGameUI/PauseButton") +
                  sky::test::TapScript(100, "Canvas/PauseUI/SoundButton") +
                  sky::test::TapScript(120, "Canvas/PauseUI/ResumeButton"),
        .frames = 160,
        .data = sky::test::TutorialSeenDataDir(dir),
    });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_FALSE(run.First("screen", "name", "pauseUI").is_null()) << run.output;
    // The engine and the music start with the level; then nothing is heard until the pause
    // menu's switch turns the sound back on, with its click, and Resume clicks.
    std::vector<std::string> names;
    std::vector<int> frames;
    for (const nlohmann::json& sound : run.Events("sound")) {
        names.push_back(sound["name"]);
        frames.push_back(sound["frame"]);
    }
    ASSERT_EQ(names, (std::vector<std::string>{"rotor", "music", "click", "click"})) << run.output;
    EXPECT_LT(frames[1], 5);
    EXPECT_GE(frames[2], 100);
    EXPECT_LT(frames[2], 120);
    EXPECT_GE(frames[3], 120);
}

// Every sound a shipped template or level names is one of the game's sounds: a misspelt name
// would play nothing.
TEST(SoundData, EverySoundTheShippedDataNamesExists) {
    const std::filesystem::path assets(SKYHOOK_ASSETS_DIR);
    std::set<std::string> named;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& value) {
        if (value.is_object()) {
            for (const auto& [key, field] : value.items()) {
                const bool soundField =
                    key == "sound" ||
                    (key.size() > 5 && key.ends_with("Sound") && field.is_string());
                if (soundField && field.is_string()) {
                    named.insert(field.get<std::string>());
                }
                walk(field);
            }
        } else if (value.is_array()) {
            for (const nlohmann::json& item : value) {
                walk(item);
            }
        }
    };
    for (const char* folder : {"templates", "levels"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / folder)) {
            if (entry.path().extension() == ".json") {
                walk(nlohmann::json::parse(std::ifstream(entry.path())));
            }
        }
    }
    ASSERT_GE(named.size(), 15u);
    for (const std::string& name : named) {
        EXPECT_TRUE(sky::Audio::Knows(name)) << name;
    }
}

struct Recording {
    double seconds = 0.0;
    double heardSeconds = 0.0;  // from the first sample that is not silent to the end
    double rms = 0.0;
    float loudest = 0.0f;
};

// A headless run that opens the audio device, through SDL's disk driver into a file; the
// driver is told to hurry (1 ms a buffer), and the run keeps pace with it.
Recording Record(const std::string& name, const std::string& arguments, int& exitCode) {
    const auto dir = sky::test::FreshTempDir("sound-device-" + name);
    const auto raw = dir / "mix.raw";
    const sky::test::RunResult run = sky::test::RunSkyhookWithEnvironment(
        "-u DISPLAY SDL_VIDEODRIVER=offscreen SKYHOOK_AUDIO_DEVICE=1 SDL_AUDIODRIVER=disk "
        "SDL_DISKAUDIODELAY=1 SDL_DISKAUDIOFILE=" +
            raw.string(),
        "--headless --skip-logo --data-dir " + sky::test::TutorialSeenDataDir(dir).string() + " " +
            arguments);
    exitCode = run.exitCode;
    std::ifstream in(raw, std::ios::binary);
    std::vector<float> samples;
    float sample = 0.0f;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
        samples.push_back(sample);
    }
    Recording recording;
    recording.seconds = static_cast<double>(samples.size()) / 2.0 / kSampleRate;
    const auto first = std::find_if(samples.begin(), samples.end(), [](float s) { return s != 0; });
    recording.heardSeconds = static_cast<double>(samples.end() - first) / 2.0 / kSampleRate;
    double sum = 0.0;
    for (const float s : samples) {
        sum += static_cast<double>(s) * s;
        recording.loudest = std::max(recording.loudest, std::abs(s));
    }
    recording.rms = samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
    return recording;
}

TEST(SoundDevice, TheMixOfAPlayedLevelLastsAsLongAsItsFramesAndIsHeard) {
    int exitCode = -1;
    const Recording played = Record("played", "--frames 1500 --input " + WinScript(), exitCode);
    ASSERT_EQ(exitCode, 0);
    // The device mixes silence while the level loads; the music starts with the first frame
    // and the run waits for the device, so the mix covers every frame. A machine too slow to
    // keep up with the hurried driver lets it run ahead, so the bound above is loose.
    EXPECT_GE(played.heardSeconds, 1500.0 / 60.0 - 0.3);
    EXPECT_LE(played.heardSeconds, 1500.0 / 60.0 + 5.0);
    EXPECT_GT(played.rms, 0.02);
    EXPECT_LE(played.loudest, 1.0f);
}

TEST(SoundDevice, AMutedOrPausedRunWritesSilence) {
    const auto dir = sky::test::FreshTempDir("sound-device-pause-script");
    const auto pause = dir / "pause.jsonl";
    std::ofstream(pause) << "{\"frame\": 0, \"invoke\": \"GameManager.GamePauseState\", "
                            "\"args\": [true, false, 0]}\n";
    std::vector<std::string> runs;
    runs.emplace_back("--frames 300 --mute");
    runs.push_back("--frames 300 --input " + pause.string());
    for (const std::string& arguments : runs) {
        int exitCode = -1;
        const Recording quiet = Record("quiet", arguments, exitCode);
        ASSERT_EQ(exitCode, 0) << arguments;
        EXPECT_GE(quiet.seconds, 5.0 - 0.1) << arguments;
        EXPECT_EQ(quiet.loudest, 0.0f) << arguments;
    }
}

}  // namespace
