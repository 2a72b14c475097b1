#pragma once
// What the UI hands the renderer each frame: quads in screen pixels (y up, origin bottom
// left), back to front, with their texture, colour, fill and stencil use. The UI layer fills
// it without GL; the renderer draws it last, over the 3D scene. The list keeps its storage
// from frame to frame, so a steady UI allocates nothing.
#include <cstdint>
#include <vector>

#include "platform/core/types.h"

namespace sky {

// A CPU-side picture the renderer uploads (and uploads again when version changes).
struct UiTexture {
    int width = 0;
    int height = 0;
    int channels = 4;                  // 4: RGBA (sprites), 1: alpha (the font atlas)
    std::vector<std::uint8_t> pixels;  // rows bottom to top, as OpenGL reads them
    std::uint64_t version = 1;
};

enum class UiFill : std::uint8_t {
    None,        // the whole quad
    Horizontal,  // from the left (or right) edge, fillAmount of the width
    Vertical,    // from the bottom (or top) edge
    Radial360,   // a pie from the top (or another origin), clockwise or not
};

enum class UiStencil : std::uint8_t {
    None,
    WriteMask,    // draws into the mask (not into the picture); begins a masked group
    InsideMask,   // drawn only inside the current mask
    OutsideMask,  // drawn only outside the current mask (a dimming cut-out)
    ClearMask,    // ends the masked group
};

struct UiQuad {
    Vector2 min{0.0f};  // corners in screen pixels
    Vector2 max{0.0f};
    Vector2 uvMin{0.0f};
    Vector2 uvMax{1.0f};
    float rotationDegrees = 0.0f;  // about the quad's pivot, counter-clockwise
    Vector2 pivot{0.5f};           // 0..1 inside the quad
    Color color{1.0f};
    const UiTexture* texture = nullptr;  // null: plain colour
    UiFill fill = UiFill::None;
    float fillAmount = 1.0f;
    int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top;
                         // Radial360: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    UiStencil stencil = UiStencil::None;
};

class UiDrawList {
public:
    void Clear() { quads_.clear(); }
    void Add(const UiQuad& quad) { quads_.push_back(quad); }
    const std::vector<UiQuad>& quads() const { return quads_; }

private:
    std::vector<UiQuad> quads_;
};

}  // namespace sky
