/*
 * Describes SoundEmitter to the type registry: its base, editable fields with their limits, and
 * the operations that can be called by name.
 */
#include "platform/audio/register_types.h"

#include "platform/audio/sound_emitter.h"
#include "platform/data/type_registry.h"

namespace sky {

void RegisterAudioTypes(TypeRegistry& registry) {
    if (!registry.BeginFolder("platform/audio")) {
        return;
    }
    // A limit follows the field it belongs to; pitch's 0.01 equals the mixer's smallest step.
    registry.Declare<SoundEmitter, Behaviour>("SoundEmitter")
        .Field("sound", &SoundEmitter::sound)
        .Field("volume", &SoundEmitter::volume)
        .NotNegative()
        .Field("pitch", &SoundEmitter::pitch)
        .Min(0.01)
        .Field("playOnEnable", &SoundEmitter::playOnEnable)
        .Field("panned", &SoundEmitter::panned)
        .Op("Play", &SoundEmitter::Play)
        .Op("Stop", &SoundEmitter::Stop);
}

}  // namespace sky
