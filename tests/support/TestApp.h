#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Application.h"

namespace testing_support {

// A fresh user data folder under the system's temp folder, removed again at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Options for a headless test application: its own data folder, the build's assets, no
// console noise.
engine::AppOptions TestOptions(const std::filesystem::path& dataDir);

// A "new process" for one test: a fresh data folder and application.
struct TestApp {
    TempDir dir;
    engine::Application app;
    explicit TestApp(engine::AppOptions (*customise)(engine::AppOptions) = nullptr);
};

}  // namespace testing_support
