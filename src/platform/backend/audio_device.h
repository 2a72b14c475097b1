#pragma once
// The audio device of this build, as an AudioBackend: the desktop backend (platform/backend/sdl)
// opens SDL's default output and mixes in its callback. Returns null, with the reason in
// error, when no device can be opened (the game then runs silent).
#include <memory>
#include <string>

#include "platform/audio/audio_backend.h"

namespace sky {

std::unique_ptr<AudioBackend> OpenAudioDevice(std::string& error);

}  // namespace sky
