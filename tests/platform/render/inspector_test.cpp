// The inspector draws over the frame only while it is shown, and names every component.
#include "platform/render/inspector.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/graphics/camera.h"
#include "platform/render/gl_window.h"
#include "platform/render/render_error.h"
#include "platform/render/render_target.h"
#include "platform/render/renderer.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

TEST(Inspector, DrawsItsWindowOverTheFrameOnlyWhileShown) {
    // Called before any window is made, so that a machine without a display can still try for a
    // context.
    UseOffscreenVideoWhenNoDisplay();
    std::unique_ptr<GlWindow> window;
    try {
        WindowDef def;
        def.hidden = true;
        def.msaaSamples = 0;
        window = std::make_unique<GlWindow>(def);
    } catch (const RenderError& error) {
        // Only a RenderError turns into a skip; any other exception still fails the test.
        GTEST_SKIP() << "no OpenGL context can be had here: " << error.what();
    }
    {
        // The target, renderer and inspector are declared after the window and so are destroyed
        // before it.
        int width = 0;
        int height = 0;
        window->PixelSize(width, height);
        RenderTarget target(width, height);
        Renderer renderer;
        Inspector inspector(window->handle(), window->context());
        World world;
        GameObject* eye = world.CreateGameObject("Camera");
        eye->SetTag("MainCamera");
        // The world holds no mesh, so the probed pixel shows this pure green sky until the
        // inspector's panel covers it.
        eye->AddComponent<Camera>()->SetBackgroundColor({0.0f, 1.0f, 0.0f, 1.0f});
        world.CreateGameObject("Player")->CreateChild("Rotor");

        // The inspector draws after the scene into the same bound target, so the pixels read back
        // hold both. Draw is called even while it is hidden, which leaves the decision to show
        // anything to the inspector itself.
        auto frame = [&] {
            target.Bind();
            renderer.Render(world, width, height);
            inspector.Draw(world, 1.0f / 60.0f);
            return target.Read();
        };
        // A point inside the inspector's window, near the top left corner.
        const Color hidden = frame().Pixel(60, 60);
        EXPECT_GT(hidden.g, 0.5f);
        inspector.Toggle();
        ASSERT_TRUE(inspector.visible());
        frame();  // ImGui lays a new window out over its first frame
        const Color shown = frame().Pixel(60, 60);
        EXPECT_LT(shown.g, 0.5f) << "the inspector's dark window covers the green sky";
        inspector.Toggle();
        EXPECT_GT(frame().Pixel(60, 60).g, 0.5f);
    }
}

// Needs no window or context, since InspectorTitle is asked directly, so it runs even where the
// test above skips.
TEST(Inspector, NamesTheTransformAndRegisteredComponents) {
    World world;
    GameObject* eye = world.CreateGameObject("Camera");
    const Camera* camera = eye->AddComponent<Camera>();
    EXPECT_EQ(InspectorTitle(eye->transform()), "Transform");
    EXPECT_EQ(InspectorTitle(*camera), "Camera");
}

}  // namespace
}  // namespace sky
