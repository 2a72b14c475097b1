#pragma once
// The game's sounds, each made in code from the synth's building blocks: a fixed table of
// names (what level data and the `sound` trace event say) and how each is rendered. Nothing
// is read from files; rendering is deterministic.
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio/voice_params.h"

namespace sky {

struct SoundEffect {
    std::string_view name;
    bool loops = false;                   // made to repeat without a seam
    SoundGroup group = SoundGroup::Game;  // the group it plays in unless asked otherwise
    std::vector<float> (*render)() = nullptr;
};

// Every effect, in a fixed order: an effect's index is its id.
std::span<const SoundEffect> SoundEffects();
// The id of the effect of that name, if there is one.
std::optional<int> FindSoundEffect(std::string_view name);

}  // namespace sky
