/*
 * Hands the tween enums and the TweenAnimation component to a TypeRegistry under the names that
 * reflected data uses. Four constant tables pair the spelling of each enumerator with its value,
 * and RegisterTweenTypes passes them on before it declares the component whose fields have those
 * enum types. The strings are written by hand, apart from the C++ identifiers, so renaming an
 * enumerator or a field leaves its registered name as it was.
 */
#include "platform/tween/register_types.h"

#include "platform/data/type_registry.h"
#include "platform/tween/tween_animation.h"

namespace sky {
namespace {

// Nothing ties this table to the enum's length: an enumerator added to TweenAnimationType needs
// its own row here, besides its cases in ReadValue, WriteValue and Launch.
constexpr EnumName<TweenAnimationType> kTweenAnimationTypeNames[] = {
    {"Move", TweenAnimationType::Move},
    {"LocalMove", TweenAnimationType::LocalMove},
    {"Rotate", TweenAnimationType::Rotate},
    {"LocalRotate", TweenAnimationType::LocalRotate},
    {"Scale", TweenAnimationType::Scale},
    {"PunchPosition", TweenAnimationType::PunchPosition},
    {"PunchRotation", TweenAnimationType::PunchRotation},
    {"PunchScale", TweenAnimationType::PunchScale},
    {"AnchorPosition", TweenAnimationType::AnchorPosition},
    {"Fade", TweenAnimationType::Fade},
};

constexpr EnumName<Ease> kEaseNames[] = {
    {"Linear", Ease::Linear},         {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},       {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},         {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},     {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},       {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart}, {"InExpo", Ease::InExpo},
    {"OutExpo", Ease::OutExpo},       {"InOutExpo", Ease::InOutExpo},
    {"InBack", Ease::InBack},         {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},   {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic},
};

constexpr EnumName<LoopType> kLoopTypeNames[] = {
    {"Restart", LoopType::Restart},
    {"Yoyo", LoopType::Yoyo},
};

constexpr EnumName<UpdateOn> kUpdateOnNames[] = {
    {"GameTime", UpdateOn::GameTime},
    {"RealTime", UpdateOn::RealTime},
};

}  // namespace

void RegisterTweenTypes(TypeRegistry& registry) {
    // When BeginFolder answers false the function leaves at once, so neither the enums nor the
    // component are registered by this call.
    if (!registry.BeginFolder("platform/tween")) {
        return;
    }
    // These four enums are the types of the fields animationType, easeType, loopType and updateOn
    // declared below.
    registry.Enum<TweenAnimationType>("TweenAnimationType", kTweenAnimationTypeNames);
    registry.Enum<Ease>("Ease", kEaseNames);
    registry.Enum<LoopType>("LoopType", kLoopTypeNames);
    registry.Enum<UpdateOn>("UpdateOn", kUpdateOnNames);
    // Only authored settings and the four operations are exposed. The running handle, the captured
    // start and the two flags stay out, since they describe one play and not the authored
    // animation.
    registry.Declare<TweenAnimation, Behaviour>("TweenAnimation")
        .Field("animationType", &TweenAnimation::animationType)
        .Field("endValue", &TweenAnimation::endValue)
        .Field("endAlpha", &TweenAnimation::endAlpha)
        .Field("duration", &TweenAnimation::duration)
        .Field("delay", &TweenAnimation::delay)
        .Field("easeType", &TweenAnimation::easeType)
        .Field("loops", &TweenAnimation::loops)
        .Field("loopType", &TweenAnimation::loopType)
        .Field("isRelative", &TweenAnimation::isRelative)
        .Field("autoPlay", &TweenAnimation::autoPlay)
        .Field("updateOn", &TweenAnimation::updateOn)
        .Field("vibrato", &TweenAnimation::vibrato)
        .Field("elasticity", &TweenAnimation::elasticity)
        .Field("onComplete", &TweenAnimation::onComplete)
        .Op("Play", &TweenAnimation::Play)
        .Op("Restart", &TweenAnimation::Restart)
        .Op("Kill", &TweenAnimation::Kill)
        .Op("Complete", &TweenAnimation::Complete);
}

}  // namespace sky
