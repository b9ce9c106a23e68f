// Any text as a scene file: reading it never crashes and never casts a value out of range
// (the build runs under the undefined-behaviour sanitizer); a bad file is an error line.
#include <nlohmann/json.hpp>

#include "FuzzEnv.h"
#include "engine/core/Scene.h"
#include "engine/scenefile/SceneFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::Env env;
    const auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded())
        return 0;
    env.App().Log().ClearCapture();
    engine::Scene& scene = env.App().Scenes().OpenEmpty("Fuzz");
    engine::BuildSceneFromJson(scene, doc);
    return 0;
}
