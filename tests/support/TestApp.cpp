/*
 * Gives each test its own data folder and headless options, with the folder's lifetime tied to a
 * TempDir.
 */
#include "support/TestApp.h"

#include <unistd.h>
#include <atomic>
#include <random>

namespace testing_support {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // The process id separates test processes running together, the counter separates folders
    // within one.
    path_ = std::filesystem::temp_directory_path() /
            ("cinecube-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code, a failed removal cannot throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

engine::AppOptions TestOptions(const std::filesystem::path& dataDir) {
    engine::AppOptions o;
    o.dataDir = dataDir;
    o.assetsRoot = CINECUBE_ASSETS_DIR;
    o.headless = true;
    o.logToConsole = false;
    return o;
}

TestApp::TestApp(engine::AppOptions (*customise)(engine::AppOptions))
    : app(customise ? customise(TestOptions(dir.Path())) : TestOptions(dir.Path())) {}

}  // namespace testing_support
