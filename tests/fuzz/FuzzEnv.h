#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"

namespace fuzz {

// One application for the whole run, headless and quiet, with a data folder of its own that
// every input starts from empty.
class Env {
public:
    Env() {
        char pattern[] = "/tmp/cinecube-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made)
            std::abort();
        dir_ = made;
        engine::AppOptions options;
        options.dataDir = dir_ / "data";
        options.assetsRoot = dir_ / "Assets";
        options.headless = true;
        options.logToConsole = false;
        app_ = std::make_unique<engine::Application>(options);
    }
    ~Env() {
        app_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    engine::Application& App() { return *app_; }

    // A file in an emptied data folder holding exactly the input's bytes.
    std::filesystem::path Fresh(const char* name, const std::uint8_t* data, std::size_t size) {
        const auto folder = dir_ / "data";
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        std::filesystem::create_directories(folder);
        const auto file = folder / name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        app_->Log().ClearCapture();
        return file;
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::Application> app_;
};

}  // namespace fuzz
