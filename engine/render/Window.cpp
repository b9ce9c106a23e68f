#include "engine/render/Window.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace engine {

namespace {
bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Unless SDL is told which video driver to use, it may only use the desktops that are named:
// left to itself it falls back to its offscreen driver when the named display does not answer,
// and the game would then run in a window nobody sees.
void UseNamedDesktops() {
    if (Named("SDL_VIDEODRIVER"))
        return;
    std::string drivers;
    if (Named("DISPLAY"))
        drivers = "x11";
    if (Named("WAYLAND_DISPLAY"))
        drivers += drivers.empty() ? "wayland" : ",wayland";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// Starts SDL's video on the named desktops. A busy X server can refuse a connection for a
// moment (many clients connecting at once), so a refusal is tried again a few times before it
// counts as no display.
bool StartVideo() {
    UseNamedDesktops();
    constexpr int kAttempts = 4;
    for (int attempt = 1;; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            return true;
        if (attempt == kAttempts)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(150 * attempt));
    }
}
}  // namespace

bool DisplayAvailable() {
    // Without a named display SDL may still find a console framebuffer; a desktop game wants a
    // desktop, so it only tries when asked to.
    if (!Named("DISPLAY") && !Named("WAYLAND_DISPLAY") && !Named("SDL_VIDEODRIVER"))
        return false;
    if (!StartVideo())
        return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

std::unique_ptr<GameWindow> GameWindow::Open(const WindowSettings& settings, std::string& error) {
    if (!StartVideo()) {
        error = std::string("video cannot start: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (settings.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SDL_Window* window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         settings.width, settings.height, flags);
    if (!window) {
        error = std::string("the window cannot be made: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // The frame loop paces frames to the target frame rate itself.
    SDL_GL_SetSwapInterval(0);
    return std::unique_ptr<GameWindow>(new GameWindow(window, context));
}

GameWindow::~GameWindow() {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(window_);
    // SDL's video (and with it the OpenGL driver) stays loaded until the process ends: the
    // driver keeps allocations of its own that leak checkers can only name while it is loaded,
    // and a later window opens faster.
}

void GameWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GameWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine
