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

// The image scaled down to width pixels across, the height in proportion (at least 1 pixel);
// each new pixel is the average of the pixels it covers, so edges and text stay smooth. An
// image no wider than width comes back as it is.
PixelImage ScaledDown(const PixelImage& image, int width);

// Writes an RGB PNG (alpha dropped: frames are opaque). Returns false with a reason.
bool WritePng(const std::string& path, const PixelImage& image, std::string& error);

}  // namespace sky
