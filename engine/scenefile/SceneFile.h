#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/Scene.h"

namespace engine {

// Builds a scene from JSON text:
// {"objects": [{"name": "Stand", "active": true, "position": [0, 0, 0], "rotation": [0, 0, 0],
//   "scale": [1, 1, 1],
//   "components": [{"type": "GameScript", "myButton1": "Canvas/Button1"}], "children": [...]}]}
// Rotations are Euler angles in degrees. Components' fields are set once every object exists,
// so references may point anywhere in the scene. Answers false, with a logged error, on a
// malformed file; a bad field or unknown component type is logged and skipped.
bool BuildSceneFromJson(Scene& scene, const nlohmann::json& doc);

// Reads Assets/Scenes/<name>.json.
class SceneFileSource : public SceneSource {
public:
    explicit SceneFileSource(std::filesystem::path scenesDir) : dir_(std::move(scenesDir)) {}
    bool Build(Scene& scene, std::string_view name) override;

private:
    std::filesystem::path dir_;
};

}  // namespace engine
