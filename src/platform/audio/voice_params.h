#pragma once
// How one sound plays: its loudness, speed, place between the speakers, whether it loops and
// which group it belongs to. Game sounds pause while the game is paused; UI sounds (button
// clicks) keep playing, so the pause menu still answers.
namespace sky {

enum class SoundGroup : unsigned char { Game, Ui };

struct VoiceParams {
    float volume = 1.0f;  // 0 silent, 1 as rendered
    float pitch = 1.0f;   // playback speed: 2 an octave up and half as long
    float pan = 0.0f;     // -1 left, 0 centre, 1 right
    bool loop = false;
    SoundGroup group = SoundGroup::Game;
};

}  // namespace sky
