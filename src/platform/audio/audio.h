#pragma once
// The sound service the game calls. It holds one backend, the sound switch (on at every start,
// never stored; --mute starts it off) and whether the game is paused (game sounds then stand
// still, UI sounds play on). A sound asked for while the switch is on is traced as
// `sound {name}`; while it is off it still starts, silently, so that a loop started then is
// heard once the switch is back on. Playing allocates nothing unless the trace is on. Like the
// rest of the frame loop it is used from one thread.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/audio/audio_backend.h"

namespace sky {

// A playing voice; empty when nothing was started (an unknown name). Stale handles are safe:
// the mixer ignores commands for voices that have ended.
struct SoundHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
};

struct SoundParams {
    float volume = 1.0f;
    float pitch = 1.0f;
    float pan = 0.0f;  // -1 left .. 1 right
};

class Audio {
public:
    // Start-up state: the silent backend, the switch on, the game not paused.
    static void Reset();
    // Takes ownership; null means the silent backend.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& Backend();

    // Whether name is one of the game's sounds.
    static bool Knows(std::string_view name);
    // Starts the named sound (looping if the effect is a loop, in the effect's group).
    static SoundHandle Play(std::string_view name, const SoundParams& params = {});
    // Ends the voice and empties the handle.
    static void Stop(SoundHandle& handle);
    static void SetVolume(SoundHandle handle, float volume);
    static void SetPitch(SoundHandle handle, float pitch);
    static void SetPan(SoundHandle handle, float pan);

    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    static void SetGamePaused(bool paused);
    static bool IsGamePaused();
};

}  // namespace sky
