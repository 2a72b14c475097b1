/*
 * Renders the effect table in order, so a sound's index here equals its effect id.
 */
#include "platform/audio/sound_bank.h"

#include "platform/audio/sound_effects.h"

namespace sky {

SoundBank::SoundBank() {
    for (const SoundEffect& effect : SoundEffects()) {
        sounds_.push_back(effect.render());
    }
}

const SoundBank& SoundBank::Rendered() {
    // Built on the first call; the language makes concurrent first callers wait until it is
    // complete.
    static const SoundBank bank;
    return bank;
}

std::span<const float> SoundBank::Samples(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= sounds_.size()) {
        return {};
    }
    return sounds_[static_cast<std::size_t>(id)];
}

}  // namespace sky
