/*
 * Runs the application inside an SDL window drawn with OpenGL. Start-up builds the window first,
 * then the renderer on top of it, and hands the renderer to the RenderSystem while the loop keeps
 * a plain pointer for readback. A frame then goes through events, Application::Frame, an optional
 * screenshot, the swap and a sleep. Teardown runs the other way: the renderer is dropped before
 * the local window goes out of scope.
 */
#include "engine/render/WindowLoop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// A 2.5 s stall comes out as 0.1, while a 0.016 s frame passes unchanged.
double ClampFrameDelta(double seconds) {
    return std::clamp(seconds, 0.0, kMaxFrameDelta);
}

double FrameBudget(int fps) {
    return fps > 0 ? 1.0 / fps : 0.0;
}

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Hands window events over; answers false when the window was closed.
bool PumpEvents(RenderSystem& render) {
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            open = false;
            // Polling goes on after a close, so the events queued behind it still reach the render
            // system.
            continue;
        }
        // Resizes need nothing here: the renderer reads the drawable size every frame.
        render.HandleEvent(event);
    }
    return open;
}
}  // namespace

int RunWindowLoop(Application& app, const WindowLoopOptions& options, std::string& error) {
    auto window = GameWindow::Open(options.window, error);
    if (!window) {
        Log::Error("Window: " + error);
        return 1;
    }
    auto gl = GlRenderer::Create(*window, error);
    if (!gl) {
        Log::Error("Renderer: " + error);
        return 1;
    }
    // Taken before the move below, which leaves `gl` empty. It must not be used after
    // SetRenderer(nullptr).
    GlRenderer* renderer = gl.get();
    RenderSystem& render = app.Get<RenderSystem>();
    render.SetRenderer(std::move(gl));
    Log::Info("Renderer: OpenGL in a window of " + std::to_string(options.window.width) + " x " +
              std::to_string(options.window.height));

    int code = 0;
    bool shot = false;
    auto previous = Clock::now();
    for (int frame = 0; !app.QuitRequested(); ++frame) {
        const auto start = Clock::now();
        const double budget = FrameBudget(app.GetTime().TargetFrameRate());
        // The first frame has no earlier one to measure against, so it reports a full budget, or
        // 1/60 s when pacing is off.
        const double delta =
            frame == 0 ? (budget > 0 ? budget : 1.0 / 60.0) : Seconds(start - previous);
        previous = start;
        if (!PumpEvents(render))
            break;
        // With frames = 3 the last frame is number 2, since 2 + 1 >= 3.
        const bool last = options.frames > 0 && frame + 1 >= options.frames;
        // Only the screenshot's frame takes the detour that makes its pixels readable.
        renderer->SetReadback(last && !options.screenshot.empty());
        app.Frame(ClampFrameDelta(delta));
        // Pixels are read before Swap, because the back buffer's contents are undefined
        // afterwards.
        if (last && !options.screenshot.empty()) {
            shot = true;
            if (WritePng(options.screenshot, renderer->ReadPixels())) {
                Log::Info("Screenshot written to " + options.screenshot.string());
            } else {
                error = "the screenshot cannot be written to " + options.screenshot.string();
                code = 1;
            }
        }
        window->Swap();
        if (last)
            break;
        // The deadline counts from the frame's start, so work time is included: at 50 fps the
        // budget is 20 ms, and 5 ms of work leaves 15 ms of sleep. A frame that overran does not
        // sleep.
        if (budget > 0)
            std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<double>(budget)));
    }
    if (!options.screenshot.empty() && !shot) {
        error = "the run ended before frame " + std::to_string(options.frames) +
                "; no screenshot written";
        Log::Error("Screenshot: " + error);
        code = 1;
    }
    // The renderer's device objects go while its context still exists.
    render.SetRenderer(nullptr);
    return code;
}

}  // namespace engine
