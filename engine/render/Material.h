#pragma once

#include <string>
#include <string_view>

#include "engine/core/LiveObject.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// A shader known to the renderer, looked up by name.
struct Shader {
    std::string name;
    bool lit;       // lit by the scene's directional light
    bool textured;  // shows the material's main texture
};

// "Simple Lit" (lit, shows the main texture times the colour) and "Unlit Color" (the colour
// alone). Unknown names answer null, with an error log line.
const Shader* FindShader(std::string_view name);

// How a mesh is drawn: a shader, a main texture and a colour.
struct Material {
    const Shader* shader = FindShader("Unlit Color");
    Handle<Texture> mainTexture;
    Color color = Color::White();
};

}  // namespace engine
