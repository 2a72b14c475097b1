/*
 * Gives the type registry the names of the UI components, their enum values and their fields, so
 * that data can refer to them by string. Control enters at RegisterPlatformUiTypes, which opens
 * the folder in the registry and then declares one type after another. The enum names go in ahead
 * of the components that use them, and Graphic goes in ahead of Image and Text, which name it as
 * their base.
 */
#include "platform/ui/register_types.h"

#include "platform/data/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace sky {
namespace {

constexpr EnumName<RenderMode> kRenderModeNames[] = {
    {"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
    {"WorldSpace", RenderMode::WorldSpace},
};

constexpr EnumName<Image::Type> kImageTypeNames[] = {
    {"Simple", Image::Type::Simple},
    {"Filled", Image::Type::Filled},
    {"Sliced", Image::Type::Sliced},
};

constexpr EnumName<Image::FillMethod> kImageFillMethodNames[] = {
    {"Horizontal", Image::FillMethod::Horizontal},
    {"Vertical", Image::FillMethod::Vertical},
    {"Radial360", Image::FillMethod::Radial360},
};

// Data names an anchor by string, but its number matters too: text.cpp splits MiddleRight, value
// 5, into column 5 % 3 = 2 and row 5 / 3 = 1. Reordering the enum would leave this table correct
// and still move the text.
constexpr EnumName<TextAnchor> kTextAnchorNames[] = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight},
};

constexpr EnumName<FontStyle> kFontStyleNames[] = {
    {"Normal", FontStyle::Normal},
    {"Bold", FontStyle::Bold},
};

}  // namespace

// Declares the fields that only the registration may reach.
struct GraphicFields {
    static void Register(TypeRegistry& registry) {
        // The string is the name used in data and the pointer is the member behind it, so renaming
        // color_ touches C++ alone, while renaming "color" changes what data has to say.
        registry.Declare<Graphic, Behaviour>("Graphic")
            .Field("color", &Graphic::color_)
            .Field("raycastTarget", &Graphic::raycastTarget);
    }
};

// Declares the fields that only the registration may reach.
struct ImageFields {
    static void Register(TypeRegistry& registry) {
        registry.Enum<Image::Type>("ImageType", kImageTypeNames);
        registry.Enum<Image::FillMethod>("ImageFillMethod", kImageFillMethodNames);
        // "type" names the component in data, so the image's type is authored as "imageType".
        registry.Declare<Image, Graphic>("Image")
            .Field("sprite", &Image::sprite)
            .Field("imageType", &Image::type)
            .Field("fillMethod", &Image::fillMethod)
            .Field("fillAmount", &Image::fillAmount_)
            .Field("fillOrigin", &Image::fillOrigin)
            .Field("fillClockwise", &Image::fillClockwise)
            .Field("sliceBorder", &Image::sliceBorder)
            .Field("sliceScale", &Image::sliceScale);
    }
};

void RegisterPlatformUiTypes(TypeRegistry& registry) {
    // A false answer ends the call before anything is declared, so one call registers either all
    // the types below or none of them.
    if (!registry.BeginFolder("platform/ui")) {
        return;
    }
    GraphicFields::Register(registry);
    ImageFields::Register(registry);

    registry.Declare<Button, Behaviour>("Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick);

    registry.Enum<RenderMode>("RenderMode", kRenderModeNames);
    registry.Declare<Canvas, Behaviour>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);

    registry.Declare<Mask, Behaviour>("Mask").Field("showMaskGraphic", &Mask::showMaskGraphic);

    // Declared with no base type, unlike the components around it.
    registry.Declare<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);

    registry.Enum<TextAnchor>("TextAnchor", kTextAnchorNames);
    registry.Enum<FontStyle>("FontStyle", kFontStyleNames);
    // The colour and raycastTarget are declared with Graphic, the base named here. A new value
    // needs no notification: Text::Populate compares the fields that move glyphs with its kept
    // layout and reads the outline afresh.
    registry.Declare<Text, Graphic>("Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("alignment", &Text::alignment)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth);
}

}  // namespace sky
