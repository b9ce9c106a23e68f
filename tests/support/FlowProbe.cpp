#include "support/FlowProbe.h"

#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/ads/AdsSdk.h"
#include "engine/core/Scene.h"

namespace testing_support {

std::vector<engine::SceneObject*> MusicObjects(engine::Application& app) {
    std::vector<engine::SceneObject*> found;
    for (engine::Scene* scene : {&app.Scenes().Active(), &app.Scenes().Kept()}) {
        scene->Visit(true, [&](const engine::SceneObject& o) {
            if (o.Name() == "Music")
                found.push_back(const_cast<engine::SceneObject*>(&o));
        });
    }
    return found;
}

std::size_t VisibleBanners(engine::Application& app) {
    return app.Get<engine::ads::AdsSdk>().VisibleBanners().size();
}

std::size_t ResidentBytes() {
    // Freed pages the allocator still holds would make the figure depend on the biggest
    // pictures seen so far rather than on what is alive.
    ::malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    std::size_t total = 0, resident = 0;
    statm >> total >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

std::size_t OpenFileDescriptors() {
    std::error_code ec;
    std::size_t n = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++n;
    return n;  // counts the descriptor of the listing itself, the same each time
}

}  // namespace testing_support
