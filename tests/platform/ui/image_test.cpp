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
    EXPECT_GT(pixel(48, bomb.height - 8)[0], 200);
    EXPECT_EQ(pixel(48, bomb.height - 8)[3], 255);
    EXPECT_EQ(pixel(48, 7)[3], 0);
}

TEST(Sprites, ANameThatLeavesTheSpritesFolderIsRefused) {
    namespace fs = std::filesystem;
    const fs::path sprites = Assets::Get().root() / "sprites";
    const fs::path outside = fs::temp_directory_path() / "skyhook-sprite-outside";
    fs::create_directories(outside);
    fs::copy_file(sprites / "coin.png", outside / "stray.png",
                  fs::copy_options::overwrite_existing);
    // A picture that is there, reached by climbing out of the assets.
    const std::string climbing = fs::relative(outside / "stray", sprites).generic_string();
    ASSERT_EQ(climbing.rfind("..", 0), 0u) << climbing;
    EXPECT_THROW(Sprite::Load(climbing), MissingKeyError);
    EXPECT_THROW(Sprite::Load("../sprites/../levels/level01"), MissingKeyError);
    fs::remove_all(outside);
}

}  // namespace
}  // namespace sky::testing
