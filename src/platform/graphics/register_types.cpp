/*
 * Describes the camera, light, mesh renderer and rope components to the type registry, each as a
 * Behaviour with its fields listed by name and member pointer. RegisterGraphicsTypes is the entry
 * point: it asks the registry to begin the folder, and declares nothing if that is refused. The
 * names given here are separate strings, so renaming a member does not change the registered name.
 */
#include "platform/graphics/register_types.h"

#include "platform/data/type_registry.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/light.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/primitive_mesh.h"
#include "platform/graphics/render_lists.h"
#include "platform/graphics/rope_renderer.h"

namespace sky {
namespace {

// Pairs each enumerator with its text; a new primitive type needs a row here as well.
constexpr EnumName<PrimitiveType> kPrimitiveTypeNames[] = {
    {"Cube", PrimitiveType::Cube},       {"Sphere", PrimitiveType::Sphere},
    {"Capsule", PrimitiveType::Capsule}, {"Cylinder", PrimitiveType::Cylinder},
    {"Cone", PrimitiveType::Cone},       {"Plane", PrimitiveType::Plane},
    {"Quad", PrimitiveType::Quad},
};

}  // namespace

// Declares the fields that only the registration may reach.
struct GraphicsFields {
    static void Register(TypeRegistry& registry) {
        registry.Declare<Camera, Behaviour>("Camera")
            .Field("fieldOfView", &Camera::fieldOfView_)
            .Field("nearClipPlane", &Camera::nearClipPlane_)
            .Field("farClipPlane", &Camera::farClipPlane_)
            .Field("backgroundColor", &Camera::backgroundColor_);
        registry.Declare<Light, Behaviour>("Light")
            .Field("color", &Light::color_)
            .Field("intensity", &Light::intensity_);
        // The field called "mesh" is bound to primitive_, the choice of a built-in shape, not to a
        // mesh object.
        registry.Declare<MeshRenderer, Behaviour>("MeshRenderer")
            .Field("mesh", &MeshRenderer::primitive_)
            .Field("color", &MeshRenderer::color_)
            .Field("transparent", &MeshRenderer::transparent_);
    }
};

void RegisterGraphicsTypes(TypeRegistry& registry) {
    if (!registry.BeginFolder("platform/graphics")) {
        return;
    }
    GraphicsFields::Register(registry);

    registry.Enum<PrimitiveType>("PrimitiveType", kPrimitiveTypeNames);

    // These fields are public, so the rope needs no help from GraphicsFields. Its mesh, renderer
    // reference and corners are left out because Awake and Refresh fill them.
    registry.Declare<RopeRenderer, Behaviour>("RopeRenderer")
        .Field("startPoint", &RopeRenderer::startPoint)
        .Field("endPoint", &RopeRenderer::endPoint)
        .Field("width", &RopeRenderer::width)
        .Field("color", &RopeRenderer::color);
}

}  // namespace sky
