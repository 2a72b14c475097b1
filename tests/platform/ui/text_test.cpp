/*
 * Checks text through the glyph quads it leaves in the draw list, not through the layout's own
 * figures. Each test sets up a Text on a fixture canvas, calls ui().Layout() and then reads the
 * quads, mostly as one box from InkBox. Font sizes and widths are in canvas units, while the quads
 * are in screen pixels, half as large, with y up. Bounds are fractions of the font size, because
 * glyphs have side bearings and do not fill their line.
 */
#include "platform/ui/text.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/ui_fixture.h"

namespace sky::testing {
namespace {

// The box around the glyph quads drawn this frame.
UiRect InkBox(const UiDrawList& list) {
    // Starts inside out, so the first quad sets both corners. With no quads it stays that way and
    // its size is negative, which fails the checks for a minimum height.
    UiRect box{Vector2(1e9f), Vector2(-1e9f)};
    for (const UiQuad& quad : list.quads()) {
        box.min = glm::min(box.min, quad.min);
        box.max = glm::max(box.max, quad.max);
    }
    return box;
}

using TextLayout = UiFixture;

// "HH" at 80 units (40 px) in a 400x200-unit rect: (170, 430)-(370, 530) on screen. Capitals
// sit on the baseline and reach about 0.73 of the size; the line keeps room for the ascent
// above them and the descent below.
TEST_F(TextLayout, TheNineAlignmentsPlaceTheBlockInTheRect) {
    GameObject* box = Element(canvasObject, "label", {.sizeDelta = {400, 200}});
    auto* text = box->AddComponent<Text>();
    text->text = "HH";
    text->fontSize = 80;
    const float px = 40.0f;
    const UiRect rect{{170, 430}, {370, 530}};
    // The anchors count row by row from the upper left: a % 3 is left, centre or right, and a / 3
    // is upper, middle or lower. For example, 5 is right (5 % 3 = 2) and middle (5 / 3 = 1).
    for (int a = 0; a < 9; ++a) {
        SCOPED_TRACE(a);
        text->alignment = static_cast<TextAnchor>(a);
        ui().Layout();
        ASSERT_EQ(ui().drawList().quads().size(), 2u);
        const UiRect ink = InkBox(ui().drawList());
        switch (a % 3) {
            case 0:
                EXPECT_NEAR(ink.min.x, rect.min.x, 0.15f * px);
                EXPECT_GE(ink.min.x, rect.min.x);
                break;
            case 1:
                EXPECT_NEAR(ink.center().x, rect.center().x, 0.05f * px);
                break;
            case 2:
                EXPECT_NEAR(ink.max.x, rect.max.x, 0.15f * px);
                EXPECT_LE(ink.max.x, rect.max.x);
                break;
        }
        switch (a / 3) {
            case 0:
                // The ink must stay below the top edge at 530 but within 0.3 x 40 = 12 px of it;
                // the gap is the room for the ascent.
                EXPECT_LT(ink.max.y, rect.max.y);
                EXPECT_GT(ink.max.y, rect.max.y - 0.3f * px);
                break;
            case 1:
                EXPECT_NEAR(ink.center().y, rect.center().y, 0.1f * px);
                break;
            case 2:
                EXPECT_GT(ink.min.y, rect.min.y);
                EXPECT_LT(ink.min.y, rect.min.y + 0.3f * px);
                break;
        }
        // Holds for every alignment: about 29 px tall, give or take 2, so moving the block must
        // not change the glyphs' size.
        EXPECT_NEAR(ink.size().y, 0.73f * px, 0.05f * px);
    }
}

TEST_F(TextLayout, LongTextsWrapAtSpacesAndNewlinesBreakLines) {
    GameObject* box = Element(canvasObject, "label", {.sizeDelta = {400, 200}});
    auto* text = box->AddComponent<Text>();
    text->fontSize = 80;
    text->alignment = TextAnchor::UpperCenter;
    text->text = "HH HH HH HH";  // wider than the rect: wraps
    ui().Layout();
    const UiRect wrapped = InkBox(ui().drawList());
    EXPECT_LE(wrapped.size().x, 200.0f);
    // One line of capitals is about 29 px tall, so more than 60 px means at least two lines.
    EXPECT_GT(wrapped.size().y, 1.5f * 40.0f);

    text->text = "HH\nHH";
    ui().Layout();
    const UiRect broken = InkBox(ui().drawList());
    // Four letters give four quads: the newline breaks the line but draws nothing.
    EXPECT_EQ(ui().drawList().quads().size(), 4u);
    EXPECT_GT(broken.size().y, 1.5f * 40.0f);
    EXPECT_LT(broken.size().x, 2.0f * 40.0f);
}

TEST_F(TextLayout, ColourAndScaleChangesApplyWithoutRelayingOut) {
    GameObject* box = Element(canvasObject, "money", {.sizeDelta = {400, 200}});
    auto* text = box->AddComponent<Text>();
    text->text = "125";
    text->alignment = TextAnchor::MiddleCenter;
    ui().Layout();
    const UiRect normal = InkBox(ui().drawList());
    // The default pivot is the rect's centre, and the text is centred there too, so growing by 1.1
    // must leave the middle of the ink in place.
    box->GetComponent<RectTransform>()->SetLocalScale({1.1f, 1.1f, 1});
    text->SetColor({1, 0, 0, 0.5f});
    ui().Layout();
    const UiRect pulsed = InkBox(ui().drawList());
    EXPECT_NEAR(pulsed.size().x, normal.size().x * 1.1f, 1e-2);
    EXPECT_NEAR(pulsed.center().x, normal.center().x, 0.1);  // scaled about the rect centre
    EXPECT_EQ(ui().drawList().quads()[0].color, (Color{1, 0, 0, 0.5f}));
    // Glyphs come from a texture with a single channel; their colour is the quad's.
    EXPECT_EQ(ui().drawList().quads()[0].texture->channels, 1);
}

TEST_F(TextLayout, AnOutlineDrawsTheGlyphsShiftedEightWaysUnderTheText) {
    GameObject* box = Element(canvasObject, "label", {.sizeDelta = {400, 200}});
    auto* text = box->AddComponent<Text>();
    text->text = "HH";
    text->fontSize = 80;
    text->SetColor(Color(1.0f, 1.0f, 1.0f, 0.5f));
    ui().Layout();
    ASSERT_EQ(ui().drawList().quads().size(), 2u);
    // A copy, so that the quads from before the outline outlast the next layout.
    const std::vector<UiQuad> plain = ui().drawList().quads();

    // The alpha drawn is the outline's times the text's: 0.8 x 0.5 = 0.4.
    text->outlineColor = Color(0.1f, 0.1f, 0.1f, 0.8f);
    text->outlineWidth = 4.0f;  // 2 pixels on the half-size canvas
    ui().Layout();
    const auto& quads = ui().drawList().quads();
    // Two glyphs, each drawn eight times for the outline and once for the text: 2 x 9 = 18. The
    // copies go direction by direction, two quads each, so a quarter turn is four quads on.
    ASSERT_EQ(quads.size(), 18u);
    // The text comes last, where it was without the outline.
    EXPECT_EQ(quads[16].min, plain[0].min);
    EXPECT_EQ(quads[17].max, plain[1].max);
    EXPECT_EQ(quads[17].color, text->color());
    // The outline fades with the text.
    EXPECT_EQ(quads[0].color, Color(0.1f, 0.1f, 0.1f, 0.4f));
    // Right, up, left and down of the first glyph by the width.
    EXPECT_NEAR(quads[0].min.x - plain[0].min.x, 2.0f, 1e-4f);
    EXPECT_NEAR(quads[4].min.y - plain[0].min.y, 2.0f, 1e-4f);
    EXPECT_NEAR(quads[8].min.x - plain[0].min.x, -2.0f, 1e-4f);
    EXPECT_NEAR(quads[12].min.y - plain[0].min.y, -2.0f, 1e-4f);

    // The width is still 4, so here the alpha alone must switch the outline off.
    text->outlineColor.a = 0.0f;
    ui().Layout();
    EXPECT_EQ(ui().drawList().quads().size(), 2u) << "a clear outline draws nothing";
}

}  // namespace
}  // namespace sky::testing
