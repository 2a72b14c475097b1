#include "platform/render/pixel_image.h"

#include <gtest/gtest.h>

namespace sky::test {
namespace {

// A width x height image whose red channel is v(x, y), the rest 0 but an opaque alpha.
PixelImage Ramp(int width, int height, int (*v)(int, int)) {
    PixelImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(v(x, y)), 0, 0, 255});
        }
    }
    return image;
}

TEST(PixelImageTest, ScalingDownAveragesThePixelsEachNewOneCovers) {
    // 4x2 to 2x1: each new pixel covers a 2x2 block.
    const PixelImage image = Ramp(4, 2, [](int x, int y) { return x * 40 + y * 100; });
    const PixelImage half = ScaledDown(image, 2);
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 1);
    EXPECT_EQ(half.rgba, (std::vector<std::uint8_t>{70, 0, 0, 255, 150, 0, 0, 255}));

    // 3 columns to 2: the spans are [0, 1) and [1, 3); the height follows, at least 1 row.
    const PixelImage thin = ScaledDown(Ramp(3, 1, [](int x, int) { return x * 100; }), 2);
    ASSERT_EQ(thin.height, 1);
    EXPECT_EQ(thin.rgba[0], 0);
    EXPECT_EQ(thin.rgba[4], 150);
}

TEST(PixelImageTest, AnImageNoWiderThanAskedStaysAsItIs) {
    const PixelImage image = Ramp(3, 2, [](int x, int y) { return x + y; });
    for (int width : {3, 4, 0}) {
        const PixelImage same = ScaledDown(image, width);
        EXPECT_EQ(same.width, 3) << width;
        EXPECT_EQ(same.rgba, image.rgba) << width;
    }
}

}  // namespace
}  // namespace sky::test
