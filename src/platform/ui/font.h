#pragma once
// The UI fonts: DejaVu Sans (regular and bold), baked once into a one-channel glyph atlas at a
// single size and scaled to every font size (a font size is the em: capitals are about 0.73 of
// it, a line about 1.16), so that a text growing in a scale tween
// never bakes again. Latin-1 is covered; other characters draw as '?'.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/types.h"
#include "platform/ui/ui_draw_list.h"

namespace sky {

enum class FontStyle { Normal, Bold };

class Font {
public:
    // Metrics are in baked pixels, y up from the baseline.
    struct Glyph {
        Vector2 min{0.0f};
        Vector2 max{0.0f};
        Vector2 uvMin{0.0f};
        Vector2 uvMax{0.0f};
        float advance = 0.0f;
    };

    static constexpr float kBakedSize = 64.0f;  // the em in atlas pixels

    // The font of a style, baked on first use; null when its file cannot be read (reported
    // once), in which case texts draw nothing.
    static const Font* Get(FontStyle style);
    // Bakes a font file; null when it cannot be read.
    static std::unique_ptr<Font> Bake(const char* path);

    const UiTexture& atlas() const { return atlas_; }
    const Glyph& glyph(char32_t codePoint) const;
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative: below the baseline
    float lineHeight() const { return lineHeight_; }

private:
    static constexpr char32_t kFirstLow = 32;  // ' ' .. '~'
    static constexpr char32_t kLowCount = 95;
    static constexpr char32_t kFirstHigh = 160;  // Latin-1 supplement
    static constexpr char32_t kHighCount = 96;

    UiTexture atlas_;
    std::array<Glyph, kLowCount + kHighCount> glyphs_{};
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineHeight_ = 0.0f;
};

// Reads one code point from UTF-8 at text[at], advancing at; malformed bytes read as '?'.
char32_t NextCodePoint(const char* text, std::size_t size, std::size_t& at);

}  // namespace sky
