/*
 * Declares the view cone component to the type registry with its authored fields.
 */
#include "ai/vision/register_types.h"

#include "ai/vision/field_of_view.h"
#include "platform/data/type_registry.h"

namespace sky {

void RegisterVisionTypes(TypeRegistry& registry) {
    if (!registry.BeginFolder("ai/vision")) {
        return;
    }
    // The run-time members stay out, since Awake fills them in.
    registry.Declare<FieldOfView, Behaviour>("FieldOfView")
        .Field("length", &FieldOfView::length)
        .Field("viewWidthAngle", &FieldOfView::viewWidthAngle)
        .Field("viewHeightAngle", &FieldOfView::viewHeightAngle);
}

}  // namespace sky
