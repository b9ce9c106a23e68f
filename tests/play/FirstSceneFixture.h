#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/scenefile/SceneFile.h"

namespace play_support {

// The game's scenes, except that "MainScene" is an empty stand-in: tests of the first scene
// see it leave without running the main menu.
class StandInMainScene : public engine::SceneSource {
public:
    explicit StandInMainScene(std::filesystem::path dir) : files_(std::move(dir)) {}
    bool Build(engine::Scene& scene, std::string_view name) override {
        return name == "MainScene" || files_.Build(scene, name);
    }

private:
    engine::SceneFileSource files_;
};

// Opens the game's first scene with the stand-in main scene.
inline bool OpenFirstScene(engine::Application& app) {
    app.Scenes().SetSource(std::make_unique<StandInMainScene>(app.Options().assetsRoot / "Scenes"));
    return app.Scenes().OpenFirst("FirstScene");
}

}  // namespace play_support
