#include "ui/tutorial_info.h"

#include "platform/data/field_traits.h"
#include "platform/data/record.h"
#include "platform/data/type_registry.h"

namespace sky {
namespace {

const auto kDeclared = [] {
    DeclareEnum<TutorialTextPosition>({{"Bottom", 0}, {"Mid", 1}, {"Top", 2}});
    return DeclareRecord<TutorialInfo>("TutorialInfo")
        .Field("text", &TutorialInfo::text)
        .Field("showMask", &TutorialInfo::showMask)
        .Field("clickMaskToClose", &TutorialInfo::clickMaskToClose)
        .Field("targetObject", &TutorialInfo::targetObject)
        .Field("maskPosition", &TutorialInfo::maskPosition)
        .Field("maskScale", &TutorialInfo::maskScale)
        .Field("textPosition", &TutorialInfo::textPosition)
        .Field("changeTextPadding", &TutorialInfo::changeTextPadding)
        .Field("textPadding", &TutorialInfo::textPadding);
}();

}  // namespace
}  // namespace sky
