#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/Application.h"
#include "engine/scenefile/SceneFile.h"

namespace testing_support {

// The folder of the scenes made for tests (tests/data/Scenes). "EngineDemo" there is a
// textured cube on a stand under a canvas with a button and the advert button.
inline std::filesystem::path TestScenesDir() {
    return std::filesystem::path(CINECUBE_SOURCE_DIR) / "tests" / "data" / "Scenes";
}

// Scenes load by name from the test scenes instead of the game's.
inline void UseTestScenes(engine::Application& app) {
    app.Scenes().SetSource(std::make_unique<engine::SceneFileSource>(TestScenesDir()));
}

}  // namespace testing_support
