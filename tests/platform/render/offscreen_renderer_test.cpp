// Renders a small fixed scene offscreen, the way --screenshot does, and reads pixels back at
// places whose colour is known: the sky, a lit cube, and UI quads with textures, fills and a
// mask.
#include "platform/render/offscreen_renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/graphics/camera.h"
#include "platform/graphics/light.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/render_settings.h"
#include "platform/input/pointer.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_draw_list.h"

namespace sky {
namespace {

// A portrait frame whose centre is pixel (270, 480); the UI quads and probe points below are laid
// out for this size.
constexpr int kWidth = 540;
constexpr int kHeight = 960;
const Color kSkyTop{0.2f, 0.4f, 0.8f, 1.0f};
const Color kHorizon{0.9f, 0.6f, 0.3f, 1.0f};
const Color kCubeColor{0.9f, 0.1f, 0.1f, 1.0f};
const Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// One offscreen renderer serves the whole suite, while each test gets its own world, camera,
// light, cube and UI list. Whatever a test leaves in the shared renderer or in the global settings
// has to be undone in TearDown.
class OffscreenFrame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // Ownership passes from the unique_ptr to the static raw pointer, and TearDownTestSuite
        // deletes it. A null result means failure, with the reason in error.
        offscreen = OffscreenRenderer::Create(kWidth, kHeight, error).release();
        if (offscreen == nullptr) {
            // Set exactly when offscreen is null, which is what lets SetUp dereference it in that
            // case.
            skipReason = new std::string("no OpenGL context can be had here: " + error);
        }
    }
    static void TearDownTestSuite() {
        delete offscreen;
        offscreen = nullptr;
        delete skipReason;
        skipReason = nullptr;
    }

    void SetUp() override {
        // The skip returns from SetUp at once and keeps the test body from running, but gtest
        // still calls TearDown.
        if (offscreen == nullptr) {
            GTEST_SKIP() << *skipReason;
        }
        // The same size as the captured image, because the tests use the results of
        // WorldToScreenPoint as its pixel coordinates.
        Screen::width() = kWidth;
        Screen::height() = kHeight;
        RenderSettings& settings = RenderSettings::Current();
        // Fog would tint the colours that the tests compute by hand.
        settings.fog = false;
        settings.ambientLight = Color(0.2f, 0.2f, 0.2f, 1.0f);
        settings.skyHorizonColor = kHorizon;

        GameObject* eye = world.CreateGameObject("Camera");
        eye->SetTag("MainCamera");
        // Looks along +z from 10 units away. The cube, scaled to 2, spans -1 to 1 on each axis, so
        // its near face lies at z = -1.
        eye->transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = eye->AddComponent<Camera>();
        camera->SetBackgroundColor(kSkyTop);

        // Shines along +z, straight onto the faces that look at the camera.
        GameObject* sun = world.CreateGameObject("Sun");
        light = sun->AddComponent<Light>();
        light->SetColor(Color(1.0f));
        // Together with the ambient 0.2 this adds up to 1, so a face lit straight on shows exactly
        // its material colour.
        light->SetIntensity(0.8f);

        cube = world.CreateGameObject("Cube");
        cube->transform().SetLocalScale(Vector3(2.0f));
        cube->AddComponent<MeshRenderer>()->SetColor(kCubeColor);

        // The lambda captures this fixture, but the renderer outlives it, so TearDown must take
        // the source away again.
        offscreen->renderer().SetUiSource([this] { return &ui; });
    }
    void TearDown() override {
        // Null when SetUp skipped, as TearDown runs even then.
        if (offscreen != nullptr) {
            offscreen->renderer().SetUiSource(nullptr);
        }
        RenderSettings::Reset();
    }

    // Rows counted from the bottom, like screen pixels.
    static Color At(const PixelImage& image, int x, int yUp) {
        // The image counts its rows from the top: yUp 0 reads row 959, and yUp 959 reads row 0.
        return image.Pixel(x, kHeight - 1 - yUp);
    }
    // The expected sky is a straight blend taken at the pixel's centre. Row 480 gives t = 480.5 /
    // 960, about 0.5005, so its red is 0.9 - 0.7 * 0.5005, about 0.55.
    static Color SkyAt(int yUp) {
        const float t = (static_cast<float>(yUp) + 0.5f) / kHeight;
        return kHorizon + (kSkyTop - kHorizon) * t;
    }

    static inline OffscreenRenderer* offscreen = nullptr;
    static inline std::string* skipReason = nullptr;
    World world;
    Camera* camera = nullptr;
    Light* light = nullptr;
    GameObject* cube = nullptr;
    UiDrawList ui;
};

::testing::AssertionResult Near(const Color& actual, const Color& expected) {
    // Allows three steps of an 8-bit channel for rounding.
    const float tolerance = 3.0f / 255.0f;
    // Compares red, green and blue only; alpha is left out.
    for (int i = 0; i < 3; ++i) {
        if (std::abs(actual[i] - expected[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected ("
                   << expected.r << ", " << expected.g << ", " << expected.b << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(OffscreenFrame, TheSkyRunsFromTheBackgroundColourDownToTheHorizon) {
    const PixelImage image = offscreen->Capture(world);
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    // Column 5 lies at the left border, clear of the cube in the middle.
    EXPECT_TRUE(Near(At(image, 5, kHeight - 1), kSkyTop));
    EXPECT_TRUE(Near(At(image, 5, 0), kHorizon));
    EXPECT_TRUE(Near(At(image, 5, kHeight / 2), SkyAt(kHeight / 2)));
}

TEST_F(OffscreenFrame, ACubeFacingTheLightShowsItsColourWhereTheCameraProjectsIt) {
    const PixelImage image = offscreen->Capture(world);
    // The point is on the near face, not at the cube's centre, so the pixel it projects to is one
    // that face covers.
    const Vector3 centre = camera->WorldToScreenPoint({0.0f, 0.0f, -1.0f});
    // Ambient 0.2 plus the light's 0.8 straight on: the plain material colour.
    EXPECT_TRUE(
        Near(At(image, static_cast<int>(centre.x), static_cast<int>(centre.y)), kCubeColor));
    // Just past the front face's right edge, the sky shows again.
    const Vector3 edge = camera->WorldToScreenPoint({1.0f, 0.0f, -1.0f});
    // Three pixels beyond the projected edge leave room for rounding, so the probe does not land
    // on the edge itself.
    EXPECT_TRUE(Near(At(image, static_cast<int>(edge.x) + 3, static_cast<int>(edge.y)),
                     SkyAt(static_cast<int>(edge.y))));
}

TEST_F(OffscreenFrame, AFaceTurnedFromTheLightGetsTheAmbientLightOnly) {
    // The light now runs at right angles to the face's normal and adds nothing, leaving 0.2 of the
    // material: a red of 0.18, with green and blue at 0.02.
    light->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // along +x
    const PixelImage image = offscreen->Capture(world);
    // The face looking at the camera is now perpendicular to the light.
    EXPECT_TRUE(Near(At(image, kWidth / 2, kHeight / 2), kCubeColor * 0.2f));
}

TEST_F(OffscreenFrame, EveryPrimitiveShowsItsLitTopFromAboveAndAhead) {
    // Seen from above and ahead, under a light from above: each shape shows a lit face where
    // its top projects, which a wrong winding (culled fronts) or a flipped normal would not.
    cube->SetActive(false);
    // From height 7, a pitch of 30 degrees meets the ground 7 / tan 30, about 12.1 units ahead,
    // near z = 0.1. Both rows of shapes, at z = 0 and z = 3, are thus seen from above.
    camera->transform().SetPosition({0.0f, 7.0f, -12.0f});
    camera->transform().SetEulerAngles({30.0f, 0.0f, 0.0f});
    // Turns the light from +z to straight down.
    light->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    light->SetIntensity(1.0f);
    const struct {
        PrimitiveType type;
        Vector3 position;
        Vector3 euler;
        float scale;
        Vector3 lit;  // a point on a face turned up, in the shape's own axes
    } shapes[] = {
        {PrimitiveType::Cube, {-3, 0, 0}, {0, 30, 0}, 1.2f, {0, 0.5f, 0}},
        {PrimitiveType::Sphere, {-1, 0, 0}, {0, 0, 0}, 1.2f, {0, 0.5f, 0}},
        {PrimitiveType::Capsule, {1, 0, 0}, {0, 0, 0}, 0.8f, {0, 1, 0}},
        {PrimitiveType::Cylinder, {3, 0, 0}, {0, 0, 0}, 0.8f, {0, 1, 0}},
        {PrimitiveType::Cone, {-2, 0, 3}, {0, 0, 0}, 1.2f, {0, 0, -0.25f}},
        {PrimitiveType::Plane, {0, 0, 3}, {0, 0, 0}, 0.12f, {0, 0, 0}},
        {PrimitiveType::Quad, {2, 0, 3}, {90, 0, 0}, 1.2f, {0, 0, 0}},  // lying face up
    };
    for (const auto& shape : shapes) {
        GameObject* object = world.CreateGameObject("Shape");
        object->transform().SetPosition(shape.position);
        object->transform().SetEulerAngles(shape.euler);
        object->transform().SetLocalScale(Vector3(shape.scale));
        MeshRenderer* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetPrimitive(shape.type);
        renderer->SetColor(kCubeColor);
    }
    const PixelImage image = offscreen->Capture(world);
    for (const auto& shape : shapes) {
        SCOPED_TRACE(PrimitiveMesh(shape.type).name());
        // The shape's rotation is left out, which holds only while each lit point lies on its
        // shape's rotation axis or at its origin. The cube turns about y and its point is on y:
        // (-3, 0, 0) + (0, 0.5, 0) * 1.2 = (-3, 0.6, 0). A new entry that breaks this needs the
        // rotation applied here.
        const Vector3 lit = shape.position + shape.lit * shape.scale;
        const Vector3 screen = camera->WorldToScreenPoint(lit);
        const Color seen = At(image, static_cast<int>(screen.x), static_cast<int>(screen.y));
        // Brighter than the ambient light alone could make it, and red like the material.
        EXPECT_GT(seen.r, kCubeColor.r * 0.2f + 0.15f);
        // Rules out the sky, whose green runs from 0.4 to 0.6 and whose red alone could pass the
        // check above. The material's green reaches at most 0.1 * 1.2 = 0.12.
        EXPECT_LT(seen.g, 0.2f);
    }
}

TEST_F(OffscreenFrame, TransparentMeshesBlendOverWhatIsBehindThem) {
    GameObject* glass = world.CreateGameObject("Glass");
    // Stands between the camera at z = -10 and the cube's near face at z = -1.
    glass->transform().SetPosition({0.0f, 0.0f, -3.0f});
    MeshRenderer* renderer = glass->AddComponent<MeshRenderer>();
    renderer->SetPrimitive(PrimitiveType::Quad);
    renderer->SetColor(Color(0.1f, 0.9f, 0.1f, 0.5f));
    renderer->SetTransparent(true);
    const PixelImage image = offscreen->Capture(world);
    // With alpha 0.5 each colour counts half: (0.9, 0.1, 0.1) and (0.1, 0.9, 0.1) give (0.5, 0.5,
    // 0.1).
    EXPECT_TRUE(Near(At(image, kWidth / 2, kHeight / 2),
                     (kCubeColor + Color(0.1f, 0.9f, 0.1f, 1.0f)) * 0.5f));
}

TEST_F(OffscreenFrame, UiQuadsDrawOverTheSceneWithTexturesFillsAndMasks) {
    UiTexture twoTexels;
    twoTexels.width = 2;
    twoTexels.height = 1;
    twoTexels.pixels = {255, 0, 0, 255, 0, 0, 255, 255};
    UiTexture halfAlpha;
    halfAlpha.width = 1;
    halfAlpha.height = 1;
    halfAlpha.channels = 1;
    // A one-channel texture supplies coverage while the quad supplies the colour. 128 / 255 is
    // about 0.502, which is within the tolerance of a half.
    halfAlpha.pixels = {128};

    const float y = kHeight / 2.0f;
    // Places the quads side by side in one band 80 pixels high, rows 440 to 520, so none overlaps
    // another except the mask and the dim quad.
    auto quad = [&](float x0, float x1) {
        UiQuad q;
        q.min = {x0, y - 40.0f};
        q.max = {x1, y + 40.0f};
        return q;
    };
    UiQuad plain = quad(10, 50);
    plain.color = {0.1f, 0.8f, 0.2f, 1.0f};
    UiQuad textured = quad(60, 160);
    textured.texture = &twoTexels;
    UiQuad alpha = quad(170, 200);
    alpha.color = {1.0f, 1.0f, 0.0f, 1.0f};
    alpha.texture = &halfAlpha;
    UiQuad horizontal = quad(210, 290);
    horizontal.fill = UiFill::Horizontal;
    // Fills columns 210 to 250, so the probe at 220 is inside and the one at 280 is outside.
    horizontal.fillAmount = 0.5f;
    UiQuad radial = quad(300, 380);  // 80 x 80
    radial.fill = UiFill::Radial360;
    radial.fillOrigin = 2;  // from the top, clockwise: the top right quarter
    radial.fillAmount = 0.25f;
    // Lies in the middle of the dim quad, which spans 400 to 480. It writes the mask without
    // colour, so column 440 must still show the sky.
    UiQuad mask = quad(420, 460);
    mask.stencil = UiStencil::WriteMask;
    UiQuad dim = quad(400, 480);
    dim.color = kBlack;
    dim.stencil = UiStencil::OutsideMask;
    // Needs no rectangle: it empties the mask rather than drawing an area.
    UiQuad endMask;
    endMask.stencil = UiStencil::ClearMask;
    UiQuad afterMask = quad(490, 530);
    afterMask.color = {0.1f, 0.8f, 0.2f, 1.0f};
    afterMask.stencil = UiStencil::InsideMask;  // the mask is empty again: nothing shows
    // The order matters: the mask must be written before the dim quad tests it, and cleared before
    // the last quad does. The quads point at the two local textures, which live until after
    // Capture.
    for (const UiQuad& q :
         {plain, textured, alpha, horizontal, radial, mask, dim, endMask, afterMask}) {
        ui.Add(q);
    }
    // Leaves plain sky behind the quads, so the blended and untouched probes have a known
    // background.
    cube->SetActive(false);

    const PixelImage image = offscreen->Capture(world);
    const int row = static_cast<int>(y);
    const Color sky = SkyAt(row);
    // The texel probes at 65 and 155 sit near the outer ends of the quad, far from column 110,
    // where filtering could mix red and blue.
    const struct {
        const char* what;
        int x;
        int yUp;
        Color expected;
    } cases[] = {
        {"plain colour", 30, row, plain.color},
        {"left texel", 65, row, {1.0f, 0.0f, 0.0f, 1.0f}},
        {"right texel", 155, row, {0.0f, 0.0f, 1.0f, 1.0f}},
        {"alpha texture blends half", 185, row, (sky + Color(1.0f, 1.0f, 0.0f, 1.0f)) * 0.5f},
        {"filled half", 220, row, Color(1.0f)},
        {"unfilled half", 280, row, sky},
        {"radial: top right quarter", 355, row + 20, Color(1.0f)},
        {"radial: top left quarter", 325, row + 20, SkyAt(row + 20)},
        {"radial: bottom right quarter", 355, row - 20, SkyAt(row - 20)},
        {"inside the mask: untouched", 440, row, sky},
        {"outside the mask: dimmed", 410, row, kBlack},
        {"inside an emptied mask: nothing", 510, row, sky},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(At(image, c.x, c.yUp), c.expected)) << c.what;
    }
}

}  // namespace
}  // namespace sky
