/*
 * Loads a font file, packs its glyphs into one atlas and answers glyph lookups, and decodes the
 * UTF-8 that feeds them. Get bakes each style at most once and keeps the result in a static slot,
 * so the pointers it returns stay valid while the program runs. Bake fills one glyph array from
 * two character ranges, and glyph() relies on that same order to turn a code point into an index.
 */
#include "platform/ui/font.h"

#include <stb/stb_truetype.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/core/log.h"

namespace sky {
namespace {

constexpr int kAtlasSize = 1024;

const char* PathOf(FontStyle style) {
    return style == FontStyle::Bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                    : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

}  // namespace

const Font* Font::Get(FontStyle style) {
    struct Slot {
        std::unique_ptr<Font> font;
        bool tried = false;
    };
    static Slot slots[2];
    Slot& slot = slots[style == FontStyle::Bold ? 1 : 0];
    // Marked before baking, so a failed load is remembered too: later calls return null without
    // reading the file or logging again.
    if (!slot.tried) {
        slot.tried = true;
        slot.font = Bake(PathOf(style));
        if (!slot.font) {
            Log::Error(std::string("cannot read the font ") + PathOf(style) +
                       "; texts in this style are not drawn (install fonts-dejavu-core)");
        }
    }
    return slot.font.get();
}

std::unique_ptr<Font> Font::Bake(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    // The font info keeps pointers into these bytes, so they must outlive every stb call below.
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() ||
        !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        return nullptr;
    }
    auto font = std::make_unique<Font>();
    std::vector<unsigned char> packed(static_cast<std::size_t>(kAtlasSize) * kAtlasSize);
    stbtt_packedchar chars[kLowCount + kHighCount];
    stbtt_pack_range ranges[2] = {};
    // STBTT_POINT_SIZE makes the size mean the em rather than ascent to descent; the metrics below
    // use the em scale as well, so glyphs and line heights match.
    ranges[0].font_size = STBTT_POINT_SIZE(kBakedSize);
    ranges[0].first_unicode_codepoint_in_range = static_cast<int>(kFirstLow);
    ranges[0].num_chars = static_cast<int>(kLowCount);
    ranges[0].chardata_for_range = chars;
    ranges[1].font_size = STBTT_POINT_SIZE(kBakedSize);
    ranges[1].first_unicode_codepoint_in_range = static_cast<int>(kFirstHigh);
    ranges[1].num_chars = static_cast<int>(kHighCount);
    // The second range follows the first in the array, so code point 160 lands at index 95.
    ranges[1].chardata_for_range = chars + kLowCount;
    stbtt_pack_context context;
    // Stride 0 means tightly packed rows, which the row copy below depends on; the padding of 1
    // keeps neighbouring glyphs a pixel apart.
    if (!stbtt_PackBegin(&context, packed.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr)) {
        return nullptr;
    }
    const int ok = stbtt_PackFontRanges(&context, data.data(), 0, ranges, 2);
    // Ends the packing before the result is checked, so the context's memory is released on
    // failure too.
    stbtt_PackEnd(&context);
    if (!ok) {
        return nullptr;
    }

    const float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakedSize);
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    font->ascent_ = static_cast<float>(ascent) * scale;
    font->descent_ = static_cast<float>(descent) * scale;
    // The descent is negative, so subtracting it adds to the height: 900, -200 and a gap of 0 give
    // 1100 font units before scaling.
    font->lineHeight_ = static_cast<float>(ascent - descent + lineGap) * scale;

    const float size = static_cast<float>(kAtlasSize);
    for (std::size_t i = 0; i < kLowCount + kHighCount; ++i) {
        const stbtt_packedchar& c = chars[i];
        Glyph& glyph = font->glyphs_[i];
        // stb measures y downwards; the UI measures it upwards, and the atlas rows are
        // flipped below, so v runs from the bottom too.
        glyph.min = {c.xoff, -c.yoff2};
        glyph.max = {c.xoff2, -c.yoff};
        // The glyph's bottom row y1 becomes its lower v: rows 100 to 150 of 1024 give v from about
        // 0.854 to 0.902.
        glyph.uvMin = {static_cast<float>(c.x0) / size, 1.0f - static_cast<float>(c.y1) / size};
        glyph.uvMax = {static_cast<float>(c.x1) / size, 1.0f - static_cast<float>(c.y0) / size};
        glyph.advance = c.xadvance;
    }

    font->atlas_.width = kAtlasSize;
    font->atlas_.height = kAtlasSize;
    font->atlas_.channels = 1;
    font->atlas_.pixels.resize(packed.size());
    // Row 0 of the packed image goes to row 1023 of the atlas, matching the flipped v above.
    for (int y = 0; y < kAtlasSize; ++y) {
        std::memcpy(
            font->atlas_.pixels.data() + static_cast<std::size_t>(kAtlasSize - 1 - y) * kAtlasSize,
            packed.data() + static_cast<std::size_t>(y) * kAtlasSize, kAtlasSize);
    }
    return font;
}

// Maps a code point to its place in the joined ranges: 233 gives 95 + (233 - 160) = 168. Codes
// from 127 to 159, and others outside both ranges, give the '?' glyph.
const Font::Glyph& Font::glyph(char32_t codePoint) const {
    if (codePoint >= kFirstLow && codePoint < kFirstLow + kLowCount) {
        return glyphs_[codePoint - kFirstLow];
    }
    if (codePoint >= kFirstHigh && codePoint < kFirstHigh + kHighCount) {
        return glyphs_[kLowCount + (codePoint - kFirstHigh)];
    }
    return glyphs_[U'?' - kFirstLow];
}

// The caller must ensure at < size, since the lead byte is read unchecked. The lead's high bits
// give the number of bytes to follow, each adding six bits: C3 A9 starts with 3, then 3 * 64 + 41
// = 233.
char32_t NextCodePoint(const char* text, std::size_t size, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) {
        return lead;
    }
    int extra = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        return U'?';
    }
    for (int i = 0; i < extra; ++i) {
        // A sequence cut short leaves at on the byte that broke it, so the next call reads that
        // byte afresh.
        if (at >= size || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            return U'?';
        }
        code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return code;
}

}  // namespace sky
