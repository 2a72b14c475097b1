/*
 * Clears the bound framebuffer, turns the main camera into a View for the sky, mesh and particle
 * drawing, and lays the UI over the result. UI and particle lists are pulled through callbacks
 * during Render, and either callback may be unset or return null.
 */
#include "platform/render/renderer.h"

#include "platform/render/gl.h"

#include "platform/graphics/camera.h"
#include "platform/graphics/render_settings.h"
#include "platform/render/particle_pass.h"
#include "platform/render/scene_pass.h"
#include "platform/render/ui_pass.h"
#include "platform/scene/transform.h"

namespace sky {
namespace {

View ViewOf(const Camera& camera, int width, int height) {
    View view;
    view.width = width;
    view.height = height;
    // Render has already returned for a zero height, so the divisor is positive; 1920 by 1080
    // gives about 1.78.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    view.viewProjection = camera.projectionMatrix(aspect) * camera.worldToCameraMatrix();
    const Transform& pose = camera.transform();
    view.cameraPosition = pose.position();
    view.cameraForward = pose.forward();
    view.cameraRight = pose.right();
    view.cameraUp = pose.up();
    return view;
}

}  // namespace

Renderer::Renderer()
    : scene_(std::make_unique<ScenePass>()),
      particles_(std::make_unique<ParticlePass>()),
      ui_(std::make_unique<UiPass>()) {}

// Defined here because unique_ptr needs the complete pass types to delete them, and the header
// only declares them.
Renderer::~Renderer() = default;

void Renderer::Render(const World& world, int width, int height) {
    // Reset before the size test, so a skipped frame reports zeros.
    stats_ = {};
    if (width <= 0 || height <= 0) {
        return;
    }
    glViewport(0, 0, width, height);
    // glClear obeys the write masks, so a mask left closed by earlier drawing would keep old
    // contents in the framebuffer.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepthf(1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    if (const Camera* camera = Camera::main(world)) {
        const View view = ViewOf(*camera, width, height);
        scene_->DrawSky(view, camera->backgroundColor(), RenderSettings::Current().skyHorizonColor);
        scene_->DrawMeshes(world, view);
        stats_.objects = scene_->objects();
        stats_.drawCalls += scene_->drawCalls();
        if (particleSource_) {
            if (const ParticleDrawList* list = particleSource_()) {
                particles_->Draw(*list, view);
            }
        }
    }
    if (uiSource_) {
        if (const UiDrawList* list = uiSource_()) {
            ui_->Draw(*list, width, height);
            stats_.drawCalls += ui_->drawCalls();
        }
    }
}

}  // namespace sky
