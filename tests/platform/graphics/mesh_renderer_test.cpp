/*
 * Checks that RenderLists holds the renderers and lights of its own world that are to be drawn,
 * and follows them through enabling, activation and destruction. Further tests cover which mesh a
 * renderer draws and where a light points.
 */
#include "platform/graphics/mesh_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/graphics/light.h"
#include "platform/graphics/render_lists.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

// Compares addresses without reading through the renderer, so it may be asked about one that has
// been destroyed.
bool IsLive(World& world, const MeshRenderer* renderer) {
    const auto& live = world.System<RenderLists>().meshRenderers();
    return std::find(live.begin(), live.end(), renderer) != live.end();
}

TEST(MeshRenderer, IsDrawnExactlyWhileEnabledOnAnActiveObject) {
    World world;
    GameObject* object = world.CreateGameObject("Box");
    MeshRenderer* renderer = object->AddComponent<MeshRenderer>();
    // A second renderer that stays untouched, to show that removing one entry leaves the others in
    // place.
    MeshRenderer* other = world.CreateGameObject("Other")->AddComponent<MeshRenderer>();
    EXPECT_TRUE(IsLive(world, renderer));
    renderer->SetEnabled(false);
    EXPECT_FALSE(IsLive(world, renderer));
    renderer->SetEnabled(true);
    object->SetActive(false);
    EXPECT_FALSE(IsLive(world, renderer));
    object->SetActive(true);
    EXPECT_TRUE(IsLive(world, renderer));
    world.DestroyImmediate(object);
    EXPECT_FALSE(IsLive(world, renderer));
    EXPECT_TRUE(IsLive(world, other));

    auto prototype = GameObject::CreateTemplate("Prototype");
    // A component on a template does not enter the world's list, even though it is enabled.
    EXPECT_FALSE(IsLive(world, prototype->AddComponent<MeshRenderer>()));
}

TEST(MeshRenderer, IsListedOnlyByItsOwnWorld) {
    World first;
    MeshRenderer* renderer = first.CreateGameObject("Box")->AddComponent<MeshRenderer>();
    Light* light = first.CreateGameObject("Sun")->AddComponent<Light>();
    // Created before the checks, so that both worlds exist while each list is read.
    World second;
    second.CreateGameObject("Other")->AddComponent<MeshRenderer>();
    EXPECT_TRUE(IsLive(first, renderer));
    EXPECT_FALSE(IsLive(second, renderer));
    EXPECT_EQ(first.System<RenderLists>().meshRenderers().size(), 1u);
    EXPECT_EQ(first.System<RenderLists>().lights(), std::vector<Light*>{light});
    EXPECT_TRUE(second.System<RenderLists>().lights().empty());
}

TEST(MeshRenderer, ARunTimeMeshReplacesThePrimitive) {
    World world;
    MeshRenderer* renderer = world.CreateGameObject("Cone")->AddComponent<MeshRenderer>();
    renderer->SetPrimitive(PrimitiveType::Cone);
    // Compares addresses: the renderer has to draw the shared primitive itself, not a copy.
    EXPECT_EQ(&renderer->drawnMesh(), &PrimitiveMesh(PrimitiveType::Cone));
    auto mesh = std::make_shared<Mesh>();
    renderer->SetMesh(mesh);
    // The mesh set at run time wins although the primitive is still Cone.
    EXPECT_EQ(&renderer->drawnMesh(), mesh.get());
}

TEST(Light, ShinesAlongItsForwardAxis) {
    World world;
    Light* light = world.CreateGameObject("Sun")->AddComponent<Light>();
    light->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    // Turning 90 degrees about x takes the forward axis from +z to -y, straight down.
    EXPECT_NEAR(light->direction().y, -1.0f, 1e-5f);
}

}  // namespace
}  // namespace sky
