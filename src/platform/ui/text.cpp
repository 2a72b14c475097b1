/*
 * Lays a string out as glyph rectangles inside a rect and emits them as textured quads. Populate
 * is the entry: it calls Relayout when an input of the kept layout has changed, Relayout has
 * BreakLines split the text into lines_, and then places each visible glyph into glyphs_. The kept
 * rectangles are in local units, so moving or scaling the frame needs no new layout, just a new
 * mapping to the screen.
 */
#include "platform/ui/text.h"

namespace sky {
namespace {

// The eight directions of an outline, a unit apart from the glyph.
constexpr float kDiagonal = 0.70710678f;
// Each offset has length 1, so an outline of width 2 moves a diagonal copy by about 1.41 on both
// axes, as far from the glyph as a straight one.
const Vector2 kOutlineDirections[] = {
    {1.0f, 0.0f},  {kDiagonal, kDiagonal},   {0.0f, 1.0f},  {-kDiagonal, kDiagonal},
    {-1.0f, 0.0f}, {-kDiagonal, -kDiagonal}, {0.0f, -1.0f}, {kDiagonal, -kDiagonal}};

// Column 0 left, 1 centre, 2 right; row 0 upper, 1 middle, 2 lower.
int ColumnOf(TextAnchor anchor) {
    // Relies on TextAnchor listing its values row by row, three to a row: LowerCenter is 7, giving
    // column 1 and row 2.
    return static_cast<int>(anchor) % 3;
}
int RowOf(TextAnchor anchor) {
    return static_cast<int>(anchor) / 3;
}

}  // namespace

// Wraps greedily in one pass, storing lines as byte ranges of text. A wrapWidth of zero or less
// turns wrapping off, and a word wider than the rect stays whole because there is no space to go
// back to.
void Text::BreakLines(const Font& font, float scale, float wrapWidth) {
    lines_.clear();
    const char* chars = text.data();
    const std::size_t size = text.size();
    const float spaceAdvance = font.glyph(U' ').advance * scale;
    std::size_t lineBegin = 0;
    float width = 0.0f;
    bool haveSpace = false;
    std::size_t spaceAt = 0;
    std::size_t afterSpace = 0;
    float widthAtSpace = 0.0f;
    for (std::size_t at = 0; at < size;) {
        const std::size_t start = at;
        const char32_t code = NextCodePoint(chars, size, at);
        if (code == U'\n') {
            // The line ends before the newline and the next begins after it, so the newline
            // belongs to neither.
            lines_.push_back({lineBegin, start, width});
            lineBegin = at;
            width = 0.0f;
            haveSpace = false;
            continue;
        }
        const float advance = font.glyph(code).advance * scale;
        if (code == U' ') {
            haveSpace = true;
            spaceAt = start;
            afterSpace = at;
            widthAtSpace = width;
        } else if (wrapWidth > 0.0f && width + advance > wrapWidth && haveSpace) {
            // The line ends at the last space, which is dropped, and the rest of the word moves
            // down. With 10-unit glyphs and a limit of 50, "ab cde" breaks at 'e': the first line
            // is 20 wide, and 50 - (20 + 10) leaves 20 for "cd".
            lines_.push_back({lineBegin, spaceAt, widthAtSpace});
            width -= widthAtSpace + spaceAdvance;
            lineBegin = afterSpace;
            haveSpace = false;
        }
        width += advance;
    }
    // Pushed even for an empty remainder, so a trailing newline adds an empty line.
    lines_.push_back({lineBegin, size, width});
}

void Text::Relayout(const Font& font, Vector2 size) {
    laidText_ = text;
    laidSize_ = size;
    laidFontSize_ = fontSize;
    laidStyle_ = fontStyle;
    laidAlignment_ = alignment;
    laidSpacing_ = lineSpacing;
    laidFont_ = &font;
    glyphs_.clear();

    const float scale = static_cast<float>(fontSize) / Font::kBakedSize;
    BreakLines(font, scale, size.x);
    const float lineHeight = font.lineHeight() * scale * lineSpacing;
    const float blockHeight = lineHeight * static_cast<float>(lines_.size());
    const int row = RowOf(alignment);
    // The y of the block's upper edge, with y up. For a rect 100 high and a block of 40 it is 100,
    // 70 or 40.
    const float top = row == 0 ? size.y : (row == 1 ? (size.y + blockHeight) * 0.5f : blockHeight);
    const int column = ColumnOf(alignment);
    // The ascent is kept below the line's top and the descent above its bottom, centred in
    // the line's height when the spacing adds to it.
    const float inkHeight = (font.ascent() - font.descent()) * scale;
    // The descent counts as negative here. With a top of 100, a line height of 60, a scaled ascent
    // of 38 and descent of -10, the ink is 48 and the baseline 100 - 6 - 38 = 56.
    const float firstBaseline = top - (lineHeight - inkHeight) * 0.5f - font.ascent() * scale;

    for (std::size_t l = 0; l < lines_.size(); ++l) {
        const Line& line = lines_[l];
        float pen =
            column == 0 ? 0.0f : (column == 1 ? (size.x - line.width) * 0.5f : size.x - line.width);
        const float baseline = firstBaseline - lineHeight * static_cast<float>(l);
        for (std::size_t at = line.begin; at < line.end;) {
            const char32_t code = NextCodePoint(text.data(), line.end, at);
            const Font::Glyph& glyph = font.glyph(code);
            // A glyph without area, such as a blank, gets no quad but still moves the pen.
            if (glyph.max.x > glyph.min.x && glyph.max.y > glyph.min.y) {
                glyphs_.push_back({Vector2(pen, baseline) + glyph.min * scale,
                                   Vector2(pen, baseline) + glyph.max * scale, glyph.uvMin,
                                   glyph.uvMax});
            }
            pen += glyph.advance * scale;
        }
    }
}

void Text::Populate(const UiFrame& frame, const UiScreenMap& map, UiStencil stencil,
                    UiDrawList& out) {
    const Font* font = Font::Get(fontStyle);
    if (font == nullptr || color().a <= 0.0f || text.empty()) {
        return;
    }
    // The first call with something to draw always lays out, since laidFont_ starts null. Colours
    // and outline are left out of the test because they move no glyph of the layout.
    if (font != laidFont_ || frame.rectSize != laidSize_ || fontSize != laidFontSize_ ||
        fontStyle != laidStyle_ || alignment != laidAlignment_ || lineSpacing != laidSpacing_ ||
        text != laidText_) {
        Relayout(*font, frame.rectSize);
    }
    UiQuad quad = BaseQuad(frame, map, stencil);
    quad.texture = &font->atlas();
    const auto addGlyphs = [&](Vector2 offset) {
        const Vector2 corner = frame.rectMin + offset;
        for (const PlacedGlyph& glyph : glyphs_) {
            const Vector2 a = map(frame.ToCanvas(corner + glyph.min));
            const Vector2 b = map(frame.ToCanvas(corner + glyph.max));
            quad.min = glm::min(a, b);
            quad.max = glm::max(a, b);
            quad.uvMin = glyph.uvMin;
            quad.uvMax = glyph.uvMax;
            out.Add(quad);
        }
    };
    // The copies go in before the glyphs themselves, so the outline lies beneath the whole text;
    // two visible glyphs give 16 outline quads and then 2.
    if (outlineColor.a > 0.0f && outlineWidth > 0.0f) {
        // The outline fades with the text (a fading banner takes its outline along).
        quad.color =
            Color(outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * color().a);
        for (const Vector2& direction : kOutlineDirections) {
            addGlyphs(direction * outlineWidth);
        }
        // addGlyphs shares this quad by reference, so the outline's colour would otherwise carry
        // over to the glyphs.
        quad.color = color();
    }
    addGlyphs(Vector2(0.0f));
}

}  // namespace sky
