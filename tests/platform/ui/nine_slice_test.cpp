/*
 * Checks where SliceRect cuts a rect for a bordered picture and which share of the picture each
 * part shows. The first test runs a table of rects, borders and scales and uses Cuts to reduce the
 * parts to their distinct edges per axis, so it pins down where the cuts fall but not which part
 * lies where. The second picks parts by index and compares their rect with their uv.
 */
#include "platform/ui/nine_slice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace sky {
namespace {

// The distinct cuts of the parts along one axis, in order.
std::vector<float> Cuts(const NineSlice& slice, bool horizontal) {
    std::vector<float> cuts;
    const auto add = [&](float at) {
        // The comparison is exact, so an edge shared by neighbouring parts counts once: nine parts
        // give 18 values per axis but four cuts. Neighbours that missed each other by a rounding
        // error would leave an extra cut and fail the test.
        for (float seen : cuts) {
            if (seen == at) {
                return;
            }
        }
        cuts.push_back(at);
    };
    for (int i = 0; i < slice.count; ++i) {
        const UiRect& rect = slice.parts[static_cast<std::size_t>(i)].rect;
        add(horizontal ? rect.min.x : rect.min.y);
        add(horizontal ? rect.max.x : rect.max.y);
    }
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

TEST(NineSlice, CornersKeepTheirSizeAndTheRestStretches) {
    struct Case {
        const char* name;
        UiRect rect;
        Vector4 border;  // left, bottom, right, top
        // Multiplies the borders, not the rect: 20 at scale 2 takes 40 off each side of a width of
        // 300, so the cuts are at 40 and 260.
        float scale;
        // Columns times rows that have a size: without a bottom border there are 3 x 2 = 6.
        int parts;
        std::vector<float> x;
        std::vector<float> y;
    };
    const Case cases[] = {
        {"even borders",
         {{0, 0}, {300, 100}},
         {20, 20, 20, 20},
         1.0f,
         9,
         {0, 20, 280, 300},
         {0, 20, 80, 100}},
        {"twice the scale",
         {{0, 0}, {300, 100}},
         {20, 20, 20, 20},
         2.0f,
         9,
         {0, 40, 260, 300},
         {0, 40, 60, 100}},
        {"an offset rect",
         {{-150, -50}, {150, 50}},
         {16, 8, 16, 8},
         1.0f,
         9,
         {-150, -134, 134, 150},
         {-50, -42, 42, 50}},
        // 20 + 20 do not fit in 30: both shrink to 15 and the middle column has no width.
        {"narrower than its borders",
         {{0, 0}, {30, 100}},
         {20, 20, 20, 20},
         1.0f,
         6,
         {0, 15, 30},
         {0, 20, 80, 100}},
        {"no bottom border",
         {{0, 0}, {200, 100}},
         {10, 0, 30, 5},
         1.0f,
         6,
         {0, 10, 170, 200},
         {0, 95, 100}},
        // A negative border counts as none; one wider than the picture as the picture's width.
        {"borders out of range",
         {{0, 0}, {200, 200}},
         {-5, 0, 100, 0},
         1.0f,
         2,
         {0, 136, 200},
         {0, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NineSlice slice = SliceRect(c.rect, {64, 64}, c.border, c.scale);
        EXPECT_EQ(slice.count, c.parts);
        EXPECT_EQ(Cuts(slice, true), c.x);
        EXPECT_EQ(Cuts(slice, false), c.y);
    }
}

TEST(NineSlice, EachPartShowsItsShareOfThePicture) {
    // The right border of 32 begins at 300 - 32 = 268 in the rect and at 1 - 32/64 = 0.5 in the
    // picture.
    const NineSlice slice = SliceRect({{0, 0}, {300, 100}}, {64, 32}, {16, 8, 32, 8}, 1.0f);
    ASSERT_EQ(slice.count, 9);
    const SlicePart& bottomLeft = slice.parts[0];
    EXPECT_EQ(bottomLeft.rect.max, Vector2(16, 8));
    EXPECT_EQ(bottomLeft.uv.min, Vector2(0, 0));
    EXPECT_EQ(bottomLeft.uv.max, Vector2(0.25f, 0.25f));
    const SlicePart& centre = slice.parts[4];
    EXPECT_EQ(centre.rect.min, Vector2(16, 8));
    EXPECT_EQ(centre.rect.max, Vector2(268, 92));
    EXPECT_EQ(centre.uv.min, Vector2(0.25f, 0.25f));
    EXPECT_EQ(centre.uv.max, Vector2(0.5f, 0.75f));
    const SlicePart& topRight = slice.parts[8];
    EXPECT_EQ(topRight.rect.min, Vector2(268, 92));
    EXPECT_EQ(topRight.rect.max, Vector2(300, 100));
    EXPECT_EQ(topRight.uv.max, Vector2(1, 1));
    // Shrunk borders still show the whole border of the picture, only smaller.
    const NineSlice small = SliceRect({{0, 0}, {24, 24}}, {64, 64}, {24, 24, 24, 24}, 1.0f);
    // 24 + 24 do not fit in 24, so each border becomes 12 and the empty middle row and column are
    // left out. The uv still spans 24/64 = 0.375.
    ASSERT_EQ(small.count, 4);
    EXPECT_EQ(small.parts[0].rect.max, Vector2(12, 12));
    EXPECT_EQ(small.parts[0].uv.max, Vector2(0.375f, 0.375f));
    EXPECT_EQ(small.parts[3].uv.min, Vector2(0.625f, 0.625f));
}

}  // namespace
}  // namespace sky
