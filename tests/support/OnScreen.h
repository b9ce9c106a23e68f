#pragma once

#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace testing_support {

// A window whose OpenGL renderer draws the application's frames, for tests that read pixels
// back. Call REQUIRE_DISPLAY() first.
struct OnScreen {
    std::unique_ptr<engine::GameWindow> window;
    engine::GlRenderer* renderer = nullptr;
    std::string error;

    // Answers false, with `error` saying why, when the window or its renderer cannot be made.
    bool Open(engine::Application& app, const engine::WindowSettings& settings) {
        window = engine::GameWindow::Open(settings, error);
        if (!window)
            return false;
        auto gl = engine::GlRenderer::Create(*window, error);
        if (!gl)
            return false;
        renderer = gl.get();
        app.Get<engine::RenderSystem>().SetRenderer(std::move(gl));
        return true;
    }
};

}  // namespace testing_support
