#pragma once
// What the main thread tells the mixer. Commands are plain values copied through a lock-free
// queue, so the side that mixes never shares anything else with the frame loop. Voices are
// named by handles the main thread hands out; a command for a voice that has ended or given
// way is ignored.
#include <cstdint>

#include "platform/audio/voice_params.h"

namespace sky {

struct AudioCommand {
    enum class Kind : unsigned char {
        Play,        // start samples[0, length) as voice `handle` with params
        Stop,        // end voice `handle`
        SetVolume,   // value
        SetPitch,    // value
        SetPan,      // value
        SetMaster,   // the master volume: value
        PauseGroup,  // params.group paused when value is not 0
        StopAll,
    };
    Kind kind = Kind::Stop;
    std::uint32_t handle = 0;
    const float* samples = nullptr;  // immutable for the whole run (the sound bank)
    std::uint32_t length = 0;
    float value = 0.0f;
    VoiceParams params;
};

}  // namespace sky
