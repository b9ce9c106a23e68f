#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/LiveObject.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"

// Building blocks of the quiz's cubes: the cubes themselves, their drop settings, and the
// bordered textures of frames and posters.
class UtilsCube {
public:
    UtilsCube() = delete;

    // A cube of 1 unit in the active scene named `name`, ready to drop: mass 1, no damping,
    // gravity, vertical movement only, a material of its own with `bounciness` (friction
    // combine minimum, bounce combine average) and the simple lit shader.
    static engine::SceneObject& CreateCube(const std::string& name, float bounciness);
    // Gives the cube its drop settings back and stops it where it is.
    static void ResetCube(engine::SceneObject& cube);
    // A readable texture of the decoded image with a border of `borderColor`. Missing or
    // undecodable bytes give the decoder's placeholder (and its error line), bordered all the
    // same, so the caller always gets a texture.
    static engine::Handle<engine::Texture> CreateTexture(
        const std::optional<std::vector<std::uint8_t>>& imageBytes,
        const engine::Color& borderColor);
    // Paints a band of max(width, height) / 65 pixels along all four edges and uploads the
    // texture. The band depends on the size alone, so a second border covers the first.
    static void AddBorderToTexture(const engine::Handle<engine::Texture>& texture,
                                   const engine::Color& borderColor);
};
