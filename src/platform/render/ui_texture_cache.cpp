#include "platform/render/ui_texture_cache.h"

namespace sky {
namespace {

constexpr std::uint64_t kIdleFrames = 120;

GLuint NewTexture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

bool Usable(const UiTexture& texture) {
    if (texture.width <= 0 || texture.height <= 0 ||
        (texture.channels != 1 && texture.channels != 4)) {
        return false;
    }
    const auto needed = static_cast<std::size_t>(texture.width) *
                        static_cast<std::size_t>(texture.height) *
                        static_cast<std::size_t>(texture.channels);
    return texture.pixels.size() >= needed;
}

}  // namespace

UiTextureCache::UiTextureCache() {
    white_ = NewTexture();
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
}

UiTextureCache::~UiTextureCache() {
    glDeleteTextures(1, &white_);
    for (auto& [key, entry] : entries_) {
        glDeleteTextures(1, &entry.texture);
    }
}

GLuint UiTextureCache::Get(const UiTexture* texture, std::uint64_t frame) {
    if (texture == nullptr) {
        return white_;
    }
    auto [at, added] = entries_.try_emplace(texture);
    Entry& entry = at->second;
    if (added) {
        entry.texture = NewTexture();
    }
    // Besides the version, a new picture at the address of an old one usually has other
    // pixel storage or another size: upload again on any of them.
    if (added || entry.version != texture->version || entry.pixels != texture->pixels.data() ||
        entry.width != texture->width || entry.height != texture->height ||
        entry.channels != texture->channels) {
        entry.version = texture->version;
        entry.pixels = texture->pixels.data();
        entry.width = texture->width;
        entry.height = texture->height;
        entry.channels = texture->channels;
        entry.usable = Usable(*texture);
        if (entry.usable) {
            glBindTexture(GL_TEXTURE_2D, entry.texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            const bool alpha = texture->channels == 1;
            glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, texture->width,
                         texture->height, 0, alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                         texture->pixels.data());
            // Sprites are made at the largest size they are shown at; mipmaps keep them clean
            // where they are shown smaller (a small window, an icon used twice). The font
            // atlas packs glyphs tightly, so it stays single-level: its mips would bleed.
            if (alpha) {
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            } else {
                glGenerateMipmap(GL_TEXTURE_2D);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            }
        }
    }
    entry.lastFrame = frame;
    return entry.usable ? entry.texture : 0;
}

void UiTextureCache::Sweep(std::uint64_t frame) {
    for (auto at = entries_.begin(); at != entries_.end();) {
        if (frame - at->second.lastFrame > kIdleFrames) {
            glDeleteTextures(1, &at->second.texture);
            at = entries_.erase(at);
        } else {
            ++at;
        }
    }
}

}  // namespace sky
