// The cinecube binary: reads the command line, opens the first scene and runs the frame loop.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"

int main(int argc, char** argv) {
    CLI::App cli{"CineCube, a film quiz"};
    bool headless = false;
    int frames = 0;
    std::string dataDir;
    std::string assetsRoot;
    std::string firstScene = "FirstScene";
    cli.add_flag("--headless", headless, "Run without a window");
    cli.add_option("--frames", frames, "Stop after this many frames (0: run until quit)");
    cli.add_option("--data-dir", dataDir, "User data folder (preferences, service data, log)");
    cli.add_option("--assets", assetsRoot, "Assets folder (scenes, string table, catalogue)");
    cli.add_option("--scene", firstScene, "The first scene to open");
    CLI11_PARSE(cli, argc, argv);

    engine::AppOptions options;
    options.headless = headless;
    options.logToFile = true;
    if (!dataDir.empty()) options.dataDir = dataDir;
    if (!assetsRoot.empty()) options.assetsRoot = assetsRoot;
    engine::Application app(options);

    if (!app.Scenes().OpenFirst(firstScene)) {
        std::fprintf(stderr, "cinecube: the first scene \"%s\" cannot be opened\n", firstScene.c_str());
        return 1;
    }
    engine::HeadlessRunner runner(app, 1.0 / 60.0);
    for (int i = 0; (frames == 0 || i < frames) && !app.QuitRequested(); ++i) runner.Frames(1);
    return 0;
}
