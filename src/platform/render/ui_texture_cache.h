#pragma once
// The UI's CPU pictures on the GPU, uploaded on first use and again when their version (or
// size, or pixel storage) changes. An entry not drawn for a while is released, so pictures the
// UI has thrown away do not pile up.
#include <cstdint>
#include <unordered_map>

#include "platform/render/gl.h"

#include "platform/ui/ui_draw_list.h"

namespace sky {

class UiTextureCache {
public:
    UiTextureCache();
    ~UiTextureCache();
    UiTextureCache(const UiTextureCache&) = delete;
    UiTextureCache& operator=(const UiTextureCache&) = delete;

    // The texture to sample, or 0 for a picture whose pixels do not match its size and
    // channels (it is not drawn). Null gives a white texel.
    GLuint Get(const UiTexture* texture, std::uint64_t frame);
    void Sweep(std::uint64_t frame);
    std::size_t count() const { return entries_.size(); }

private:
    struct Entry {
        GLuint texture = 0;
        std::uint64_t version = 0;
        const std::uint8_t* pixels = nullptr;
        int width = 0;
        int height = 0;
        int channels = 0;
        bool usable = false;
        std::uint64_t lastFrame = 0;
    };

    GLuint white_ = 0;
    std::unordered_map<const UiTexture*, Entry> entries_;
};

}  // namespace sky
