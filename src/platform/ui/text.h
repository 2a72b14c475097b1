#pragma once
// Text: a string drawn in DejaVu Sans inside its rect, wrapped at the rect's width (words
// break at spaces; '\n' breaks a line), in fontSize canvas units, placed by one of nine
// alignments: the block of lines sits at the top, middle or bottom of the rect, and each line
// at its left, centre or right. Lines overflow the rect vertically rather than vanish.
//
// An outline (outlineColor with some alpha, outlineWidth above 0, in the rect's local units)
// draws the glyphs first in that colour, shifted by the width in eight directions, so that
// text stays readable over any picture behind it.
//
// The glyph layout is kept and redone only when the text, the font, the size, the alignment
// or the rect's size change, so a steady text allocates nothing.
#include <string>
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/graphic.h"

namespace sky {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 40;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
    float outlineWidth = 0.0f;

    void Populate(const UiFrame& frame, const UiScreenMap& map, UiStencil stencil,
                  UiDrawList& out) override;

private:
    // A glyph in local units, relative to the rect's bottom-left corner.
    struct PlacedGlyph {
        Vector2 min;
        Vector2 max;
        Vector2 uvMin;
        Vector2 uvMax;
    };
    struct Line {
        std::size_t begin;
        std::size_t end;
        float width;
    };

    void Relayout(const Font& font, Vector2 size);
    void BreakLines(const Font& font, float scale, float wrapWidth);

    std::vector<PlacedGlyph> glyphs_;
    std::vector<Line> lines_;
    // What the kept layout was made for.
    std::string laidText_;
    Vector2 laidSize_{-1.0f};
    int laidFontSize_ = -1;
    FontStyle laidStyle_ = FontStyle::Normal;
    TextAnchor laidAlignment_ = TextAnchor::UpperLeft;
    float laidSpacing_ = -1.0f;
    const Font* laidFont_ = nullptr;
};

}  // namespace sky
