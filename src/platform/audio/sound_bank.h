#pragma once
// Every sound effect rendered once into memory, the first time a backend that plays asks for
// it, and kept for the whole run: mixers read the samples without copying, from any thread,
// because they never change after rendering.
#include <span>
#include <vector>

namespace sky {

class SoundBank {
public:
    static const SoundBank& Rendered();

    // The samples of effect id (an index of SoundEffects()); empty for an unknown id.
    std::span<const float> Samples(int id) const;

private:
    SoundBank();
    std::vector<std::vector<float>> sounds_;
};

}  // namespace sky
