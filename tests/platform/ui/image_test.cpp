/*
 * Checks how an image becomes quads in the UI draw list, and how sprites are loaded by name. The
 * drawing tests change an Image, call Layout and then read the draw list again, since the changes
 * show up there after a layout. The sprite tests cover sharing, row order and the names that are
 * refused.
 */
#include "platform/ui/image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/data/assets.h"
#include "platform/ui/ui_fixture.h"

namespace sky::testing {
namespace {

TEST(ImageFill, TheAmountIsClampedToZeroToOne) {
    // NaN needs its own case because it compares false with both bounds, so std::clamp would
    // return it unchanged.
    const std::pair<float, float> cases[] = {{0.5f, 0.5f},
                                             {-0.01f, 0.0f},
                                             {1.7f, 1.0f},
                                             {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    Image image;
    for (const auto& [given, kept] : cases) {
        image.SetFillAmount(given);
        EXPECT_EQ(image.fillAmount(), kept) << given;
    }
}

using ImageDraw = UiFixture;

TEST_F(ImageDraw, AFilledImageHandsItsFillToTheRenderer) {
    struct Case {
        Image::Type type;
        Image::FillMethod method;
        float amount;
        UiFill fill;
        std::size_t quads;
    };
    // An amount of zero gives no quad at all, while a Simple image ignores its amount: 0.3 still
    // draws one whole quad without a fill.
    const Case cases[] = {
        {Image::Type::Filled, Image::FillMethod::Radial360, 0.25f, UiFill::Radial360, 1},
        {Image::Type::Filled, Image::FillMethod::Horizontal, 0.75f, UiFill::Horizontal, 1},
        {Image::Type::Filled, Image::FillMethod::Vertical, 1.0f, UiFill::Vertical, 1},
        {Image::Type::Filled, Image::FillMethod::Horizontal, 0.0f, UiFill::None, 0},
        {Image::Type::Simple, Image::FillMethod::Horizontal, 0.3f, UiFill::None, 1},
    };
    Image* image = ImageAt(canvasObject, "gauge", {0, 0}, {100, 100});
    image->sprite = Sprite::Load("circle");
    // Set once for all cases, so every quad with a fill must carry both values whatever its
    // method.
    image->fillOrigin = 2;
    image->fillClockwise = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        image->type = c.type;
        image->fillMethod = c.method;
        image->SetFillAmount(c.amount);
        ui().Layout();
        const auto& quads = ui().drawList().quads();
        ASSERT_EQ(quads.size(), c.quads);
        if (c.quads == 0) {
            continue;
        }
        EXPECT_EQ(quads[0].fill, c.fill);
        EXPECT_EQ(quads[0].texture, image->sprite.texture());
        if (c.fill != UiFill::None) {
            EXPECT_EQ(quads[0].fillAmount, c.amount);
            EXPECT_EQ(quads[0].fillOrigin, 2);
            EXPECT_FALSE(quads[0].fillClockwise);
        }
    }
}

TEST_F(ImageDraw, ASlicedImageDrawsNineQuadsWithCornersAtTheirOwnSize) {
    UiTexture picture;
    picture.width = 64;
    picture.height = 64;
    picture.pixels.assign(64 * 64 * 4, 255);
    Image* image = ImageAt(canvasObject, "panel", {0, 0}, {300, 100});
    image->sprite = Sprite::Add("sliced_test_panel", picture);
    image->type = Image::Type::Sliced;
    // The border also cuts the texture: 20 of 64 pixels is 0.3125, so the middle part runs from
    // 0.3125 to 0.6875.
    image->sliceBorder = Vector4(20.0f);
    ui().Layout();
    // The canvas draws at half the reference size: the rect spans 150 x 50 pixels about the
    // screen's centre and the 20-unit corners 10 pixels.
    const auto& quads = ui().drawList().quads();
    // Quad 0 is the corner at the rect's minimum, quad 4 the middle and quad 8 the corner at its
    // maximum. The rect runs from (195, 455) to (345, 505), and taking 10 pixels off each side
    // leaves (205, 465) to (335, 495).
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_EQ(quads[0].min, Vector2(195, 455));
    EXPECT_EQ(quads[0].max, Vector2(205, 465));
    EXPECT_EQ(quads[4].min, Vector2(205, 465));
    EXPECT_EQ(quads[4].max, Vector2(335, 495));
    EXPECT_EQ(quads[4].uvMin, Vector2(0.3125f));
    EXPECT_EQ(quads[4].uvMax, Vector2(0.6875f));
    EXPECT_EQ(quads[8].max, Vector2(345, 505));
    // A part's pivot is given in units of its own size, so it may lie outside 0 to 1: for quad 0
    // it is ((270 - 195) / 10, (480 - 455) / 10) = (7.5, 2.5).
    for (const UiQuad& quad : quads) {
        EXPECT_EQ(quad.texture, image->sprite.texture());
        // Every part turns about the image's pivot, the screen's centre.
        const Vector2 pivot = quad.min + quad.pivot * (quad.max - quad.min);
        EXPECT_NEAR(pivot.x, 270.0f, 1e-3f);
        EXPECT_NEAR(pivot.y, 480.0f, 1e-3f);
    }

    image->transform().SetLocalScale(Vector3(0.0f, 0.0f, 1.0f));
    ui().Layout();
    EXPECT_TRUE(ui().drawList().quads().empty()) << "scaled to nothing, it draws nothing";
    image->transform().SetLocalScale(Vector3(1.0f));

    // The type is still Sliced, but an empty sprite has no texture to cut, so the whole rect is
    // drawn as one quad.
    image->sprite = Sprite();
    ui().Layout();
    ASSERT_EQ(ui().drawList().quads().size(), 1u) << "without a picture: one plain quad";
    EXPECT_EQ(ui().drawList().quads()[0].min, Vector2(195, 455));
}

TEST(Sprites, LoadOnceFromTheAssetsAndReadBottomRowFirst) {
    const Sprite coin = Sprite::Load("coin");
    ASSERT_TRUE(coin);
    // The short name and the full path under the assets must give the same sprite, not a second
    // copy.
    EXPECT_EQ(Sprite::Load("sprites/coin.png"), coin);
    const UiTexture& texture = *coin.texture();
    EXPECT_EQ(texture.channels, 4);
    EXPECT_EQ(texture.pixels.size(), static_cast<std::size_t>(texture.width * texture.height * 4));
    EXPECT_THROW(Sprite::Load("no_such_sprite"), MissingKeyError);

    // The bomb's fuse spark is near the top of the picture: in the last rows of the texture.
    const UiTexture& bomb = *Sprite::Load("bomb").texture();
    // Points at the first of a pixel's four bytes; index 3 is its alpha. Row 0 is the bottom, so a
    // row counted from the top is height - 1 - row.
    const auto pixel = [&](int x, int row) {
        return &bomb.pixels[static_cast<std::size_t>((row * bomb.width + x) * 4)];
    };
    // The spark's centre is 22 pixels below the picture's top, 156 from its left.
    EXPECT_GT(pixel(156, bomb.height - 1 - 22)[0], 200);
    EXPECT_EQ(pixel(156, bomb.height - 1 - 22)[3], 255);
    EXPECT_EQ(pixel(156, 7)[3], 0);
}

TEST(Sprites, ANameThatLeavesTheSpritesFolderIsRefused) {
    namespace fs = std::filesystem;
    const fs::path sprites = Assets::Get().root() / "sprites";
    const fs::path outside = fs::temp_directory_path() / "skyhook-sprite-outside";
    fs::create_directories(outside);
    // A real file is put outside so that the refusal cannot be mistaken for a missing picture.
    // Overwriting lets the test run again if an earlier run stopped before the folder was removed.
    fs::copy_file(sprites / "coin.png", outside / "stray.png",
                  fs::copy_options::overwrite_existing);
    // A picture that is there, reached by climbing out of the assets.
    const std::string climbing = fs::relative(outside / "stray", sprites).generic_string();
    // rfind from position 0 tests for a prefix: the name has to start by climbing, or the next
    // check would not test an escape.
    ASSERT_EQ(climbing.rfind("..", 0), 0u) << climbing;
    EXPECT_THROW(Sprite::Load(climbing), MissingKeyError);
    // This name comes back into the sprites folder before leaving it again, so looking at its
    // first steps is not enough.
    EXPECT_THROW(Sprite::Load("../sprites/../levels/level01"), MissingKeyError);
    fs::remove_all(outside);
}

}  // namespace
}  // namespace sky::testing
