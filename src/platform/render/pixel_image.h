#pragma once
// PixelImage: 8-bit RGBA pixels, top row first (as picture files store them).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace sky {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // The pixel at column x, row y counted from the top, as 0..1 floats.
    Color Pixel(int x, int y) const;
};

// Writes an RGB PNG (alpha dropped: frames are opaque). Returns false with a reason.
bool WritePng(const std::string& path, const PixelImage& image, std::string& error);

}  // namespace sky
