#pragma once

#include <vector>

#include "engine/core/LiveObject.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Application;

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

// Fills `out` with the UI of every active canvas for a window of this size, back to front:
// canvases by sort order, objects in hierarchy order; for each object its image, then its
// label's texture, then a focused field's caret. Group alpha multiplies every quad's alpha; a
// button's pressed or disabled tint multiplies its image's colour. Quads are in window pixels,
// origin top left. Also tells UiInput the window size, so pointer input matches the picture.
void BuildUiDrawList(Application& app, int windowWidth, int windowHeight, UiDrawList& out);

}  // namespace engine
