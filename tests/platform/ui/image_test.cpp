#include "platform/ui/image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/ui_fixture.h"

namespace sky::testing {
namespace {

TEST(ImageFill, TheAmountIsClampedToZeroToOne) {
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
    const Case cases[] = {
        {Image::Type::Filled, Image::FillMethod::Radial360, 0.25f, UiFill::Radial360, 1},
        {Image::Type::Filled, Image::FillMethod::Horizontal, 0.75f, UiFill::Horizontal, 1},
        {Image::Type::Filled, Image::FillMethod::Vertical, 1.0f, UiFill::Vertical, 1},
        {Image::Type::Filled, Image::FillMethod::Horizontal, 0.0f, UiFill::None, 0},
        {Image::Type::Simple, Image::FillMethod::Horizontal, 0.3f, UiFill::None, 1},
    };
    Image* image = ImageAt(canvasObject, "gauge", {0, 0}, {100, 100});
    image->sprite = Sprite::Load("circle");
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

TEST(Sprites, LoadOnceFromTheAssetsAndReadBottomRowFirst) {
    const Sprite coin = Sprite::Load("coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(Sprite::Load("sprites/coin.png"), coin);
    const UiTexture& texture = *coin.texture();
    EXPECT_EQ(texture.channels, 4);
    EXPECT_EQ(texture.pixels.size(), static_cast<std::size_t>(texture.width * texture.height * 4));
    EXPECT_THROW(Sprite::Load("no_such_sprite"), MissingKeyError);

    // The bomb's fuse spark is near the top of the picture: in the last rows of the texture.
    const UiTexture& bomb = *Sprite::Load("bomb").texture();
    const auto pixel = [&](int x, int row) {
        return &bomb.pixels[static_cast<std::size_t>((row * bomb.width + x) * 4)];
    };
    // The spark's centre is 22 pixels below the picture's top, 156 from its left.
    EXPECT_GT(pixel(156, bomb.height - 1 - 22)[0], 200);
    EXPECT_EQ(pixel(156, bomb.height - 1 - 22)[3], 255);
    EXPECT_EQ(pixel(156, 7)[3], 0);
}

}  // namespace
}  // namespace sky::testing
