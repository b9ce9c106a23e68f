// The cinecube binary: reads the command line, opens the first scene and runs the frame loop,
// in a window or headless.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/render/WindowLoop.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiInput.h"

namespace {

// "540x960" into width and height.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X'))
        return false;
    if (w < 64 || h < 64 || w > 16384 || h > 16384)
        return false;
    width = w;
    height = h;
    return true;
}

// "key=value" settings; answers the first malformed one, or "" when all are good.
std::string ParseSettings(const std::vector<std::string>& items,
                          std::map<std::string, std::string>& out) {
    for (const auto& item : items) {
        const auto eq = item.find('=');
        if (eq == std::string::npos || eq == 0)
            return item;
        out[item.substr(0, eq)] = item.substr(eq + 1);
    }
    return "";
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "cinecube: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"CineCube, a film quiz"};
    bool headless = false;
    int frames = 0;
    std::string dataDir;
    std::string assetsRoot;
    std::string filmsDir;
    std::string firstScene = "FirstScene";
    std::string windowSize;
    std::string screenshot;
    bool offline = false;
    bool noAdsFill = false;
    std::vector<std::string> settings;
    cli.add_flag("--headless", headless, "Run without a window");
    cli.add_option("--frames", frames, "Stop after this many frames (0: run until quit)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", dataDir, "User data folder (preferences, service data, log)");
    cli.add_option("--assets", assetsRoot, "Assets folder (scenes, string table, catalogue)");
    cli.add_option("--films", filmsDir, "Packaged film catalogue folder (default: ASSETS/Films)");
    cli.add_option("--scene", firstScene, "The first scene to open");
    cli.add_option("--window", windowSize, "Window size as WIDTHxHEIGHT (default 540x960)");
    cli.add_option("--screenshot", screenshot,
                   "Write the last frame to this PNG file (with --frames, default 1)");
    cli.add_flag("--offline", offline, "Online services answer as if there were no network");
    cli.add_flag("--no-ads-fill", noAdsFill, "The ads network has no adverts to show");
    cli.add_option("--setting", settings, "A free-form setting KEY=VALUE (repeatable)");
    CLI11_PARSE(cli, argc, argv);

    engine::WindowLoopOptions loop;
    loop.frames = frames;
    loop.screenshot = screenshot;
    if (!windowSize.empty() &&
        !ParseWindowSize(windowSize, loop.window.width, loop.window.height)) {
        return Fail("--window wants WIDTHxHEIGHT, each from 64 to 16384, not \"" + windowSize +
                    "\"");
    }
    engine::AppOptions options;
    if (const std::string bad = ParseSettings(settings, options.settings); !bad.empty()) {
        return Fail("--setting wants KEY=VALUE, not \"" + bad + "\"");
    }
    if (offline)
        options.settings["offline"] = "1";
    if (noAdsFill)
        options.settings["no-ads-fill"] = "1";
    if (headless && !screenshot.empty())
        return Fail("--screenshot needs a window; drop --headless");
    if (!screenshot.empty() && loop.frames == 0)
        loop.frames = 1;
    // Checked before anything starts, so that a missing display is one clear line.
    if (!headless && !engine::DisplayAvailable())
        return Fail("no display available (set DISPLAY or use --headless)");

    options.headless = headless;
    options.logToFile = true;
    if (!dataDir.empty())
        options.dataDir = dataDir;
    if (!assetsRoot.empty())
        options.assetsRoot = assetsRoot;
    if (!filmsDir.empty())
        options.filmsDir = filmsDir;
    // Before anything opens a file in the data folder; held until the application is gone.
    const auto folder =
        options.dataDir.empty() ? engine::AppOptions::DefaultDataDir() : options.dataDir;
    engine::DataFolderLock lock;
    if (!lock.Take(folder))
        return Fail("the game is already running with the data folder " + folder.string());
    engine::Application app(options);

    if (!app.Scenes().OpenFirst(firstScene)) {
        return Fail("the first scene \"" + firstScene + "\" cannot be opened");
    }
    if (headless) {
        // A run with a frame count steps as fast as it can (tests, tools); a run without one
        // keeps real time, one frame each 1/60 s, instead of spinning a core.
        constexpr double kStep = 1.0 / 60.0;
        engine::HeadlessRunner runner(app, kStep);
        for (int i = 0; (frames == 0 || i < frames) && !app.QuitRequested(); ++i) {
            runner.Frames(1);
            if (frames == 0)
                std::this_thread::sleep_for(std::chrono::duration<double>(kStep));
        }
        return 0;
    }
    // The UI draws over the scene and takes the window's input.
    auto& render = app.Get<engine::RenderSystem>();
    render.SetOverlayBuilder(engine::BuildUiDrawList);
    render.SetEventHandler(
        [&app](const SDL_Event& event) { app.Get<engine::ui::UiInput>().HandleEvent(event); });
    std::string error;
    const int code = engine::RunWindowLoop(app, loop, error);
    if (code != 0)
        Fail(error);
    return code;
}
