#pragma once

#include <vector>

#include "engine/core/LiveObject.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// One textured or solid rectangle of the 2D overlay, in window pixels (origin top left).
struct UiQuad {
    float x = 0, y = 0, w = 0, h = 0;
    Color color = Color::White();          // tint; multiplied with the texture when there is one
    Handle<Texture> texture;               // empty: a solid rectangle of `color`
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // texture coordinates, v up (row 0 at the bottom)
};

// What the renderer draws over the 3D scene, back to front.
struct UiDrawList {
    std::vector<UiQuad> quads;
    void Clear() { quads.clear(); }
};

}  // namespace engine
