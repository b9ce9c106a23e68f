#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace testing_support {

// A private virtual X display (Xvfb) for one test, so that real pointer clicks and key presses
// reach only the game under test, whatever else runs on the machine's display.
class PrivateDisplay {
public:
    // Starts Xvfb with a screen of `width` x `height`; Ok() tells whether it came up.
    PrivateDisplay(int width, int height);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool Ok() const { return !name_.empty(); }
    const std::string& Name() const { return name_; }  // ":N"
    const std::string& Error() const { return error_; }

private:
    pid_t pid_ = -1;
    std::string name_;
    std::string error_;
};

// What a window shows, read back from the X server: RGB, row 0 at the top.
struct WindowPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    struct Rgb {
        int r, g, b;
    };
    Rgb At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // Fraction of the pixels in the rectangle for which `match` holds.
    double Share(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& match) const;
    bool WritePng(const std::filesystem::path& file) const;
};

// Where the UI objects of a scene file lie in a window of a given size, read from the scene
// itself, so that clicks follow the layout when it changes.
class SceneLayout {
public:
    SceneLayout(const std::string& scene, int windowWidth, int windowHeight);
    ~SceneLayout();
    struct Box {
        int x = 0, y = 0, w = 0, h = 0;
        int CentreX() const { return x + w / 2; }
        int CentreY() const { return y + h / 2; }
    };
    // The window rectangle of the object at `path` ("Canvas/SaveButton"); none when missing.
    std::optional<Box> At(std::string_view path) const;
    // The colour of the image on the object at `path`, as 8-bit values.
    std::optional<engine::Color32> ImageColour(std::string_view path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The real cinecube binary in a window on a display, driven from outside like a player: the
// pointer moves and clicks through the X test extension, keys are typed the same way, and what
// the window shows is read back from the server.
class LiveGame {
public:
    LiveGame(const std::string& display, const std::vector<std::string>& args);
    ~LiveGame();
    LiveGame(const LiveGame&) = delete;
    LiveGame& operator=(const LiveGame&) = delete;

    // Waits until the game's window is mapped; false (with Error()) when it never comes.
    bool WaitForWindow(std::chrono::milliseconds timeout);
    // Left click at window coordinates (pixels from the top left).
    void Click(int x, int y);
    // Types UTF-8 text key by key (Latin and Cyrillic letters, digits).
    void Type(const std::string& utf8);
    void PressBackspace();
    WindowPixels Grab();
    // Grabs until `done` holds for the window's pixels or `timeout` passes; answers the last
    // grab (check `done` on it again).
    WindowPixels WaitFor(const std::function<bool(const WindowPixels&)>& done,
                         std::chrono::milliseconds timeout);
    // Whether the process is still running, and its exit status once it has ended.
    bool Running();
    int ExitCode() const { return exitCode_; }
    // Asks the game to end (as the window manager's close button does) and waits for it.
    bool Close(std::chrono::milliseconds timeout);
    const std::string& Error() const { return error_; }

private:
    void Pump(int ms);
    struct Impl;
    Impl* impl_ = nullptr;
    pid_t pid_ = -1;
    int exitCode_ = -1;
    std::string error_;
};

}  // namespace testing_support
