#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

// True when a window can be opened: a display is named (X11 or Wayland) or SDL is told which
// video driver to use, and SDL's video starts on it (a named display that does not answer is
// no display).
bool DisplayAvailable();

struct WindowSettings {
    std::string title = "CineCube";
    int width = 540;  // portrait, like a phone
    int height = 960;
    bool resizable = true;
    bool hidden = false;
};

// An SDL window with an OpenGL 3.3 core context, current on this thread while it exists.
class GameWindow {
public:
    // Null, with `error` set, when the window or its context cannot be made.
    static std::unique_ptr<GameWindow> Open(const WindowSettings& settings, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // The size of the drawing area in pixels.
    void DrawableSize(int& width, int& height) const;
    void Swap();
    SDL_Window* Handle() const { return window_; }

private:
    GameWindow(SDL_Window* window, void* context) : window_(window), context_(context) {}
    SDL_Window* window_;
    void* context_;
};

}  // namespace engine
