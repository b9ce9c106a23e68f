#pragma once

#include <filesystem>
#include <string>

#include "engine/render/Window.h"

namespace engine {

class Application;

struct WindowLoopOptions {
    WindowSettings window;
    int frames = 0;                    // stop after this many frames; 0: until quit
    std::filesystem::path screenshot;  // when set, the last frame is written there as PNG
};

// The longest frame the game is told about: after a stall (a dragged window, a debugger) the
// game moves on by this much rather than by the whole pause.
constexpr double kMaxFrameDelta = 0.1;
// The real time a frame took, as the game is told it.
double ClampFrameDelta(double seconds);
// Real seconds a frame may take at `fps` frames a second; 0 (no pacing) when fps <= 0.
double FrameBudget(int fps);

// Opens the window, draws with OpenGL and runs frames until the window closes, the
// application quits or `frames` have run. Each frame is paced to the target frame rate and
// the measured real time is passed to Application::Frame. Answers the process exit code:
// 0, or 1 when the window or the screenshot fails (with a log line and `error` set).
int RunWindowLoop(Application& app, const WindowLoopOptions& options, std::string& error);

}  // namespace engine
