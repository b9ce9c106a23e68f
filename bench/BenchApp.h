/*
 * Gives a benchmark a headless application whose data folder is created first and passed in
 * through the options, so that its stored data stays apart from other runs.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"

namespace bench_support {

// A headless application with its own scratch data folder, removed again at the end.
struct BenchApp {
    // Must stay declared before app: members are initialised in declaration order, and app's
    // options are built from this path.
    std::filesystem::path dir;
    engine::Application app;

    static engine::AppOptions Options(const std::filesystem::path& dataDir,
                                      const std::filesystem::path& filmsDir = {}) {
        engine::AppOptions o;
        o.dataDir = dataDir;
        o.assetsRoot = CINECUBE_ASSETS_DIR;
        o.filmsDir = filmsDir;
        o.headless = true;
        o.logToConsole = false;
        return o;
    }
    static std::filesystem::path MakeDir() {
        // Separates several folders within one process, as in "-0" then "-1" after the same
        // process id.
        static int counter = 0;
        auto d = std::filesystem::temp_directory_path() /
                 ("cinecube-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(d);
        return d;
    }

    // `filmsDir` empty: the build's sample catalogue.
    explicit BenchApp(const std::filesystem::path& filmsDir = {})
        : dir(MakeDir()), app(Options(dir, filmsDir)) {}
    ~BenchApp() {
        // Takes the error code so that a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace bench_support
