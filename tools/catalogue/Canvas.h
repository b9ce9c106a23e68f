#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace catalogue {

// An 8-bit coverage mask, such as one line of rendered text.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;  // row 0 at the top
};

// A picture being painted, addressed with y down from the top-left corner. Shapes are filled
// within their bounding boxes only, which keeps full-size frames quick to draw.
class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    void VerticalGradient(engine::Color32 top, engine::Color32 bottom);
    void Rect(int x0, int y0, int x1, int y1, engine::Color32 color, float opacity = 1);
    void Circle(float cx, float cy, float r, engine::Color32 color, float opacity = 1);
    void Ring(float cx, float cy, float r, float thickness, engine::Color32 color,
              float opacity = 1);
    void Triangle(float ax, float ay, float bx, float by, float cx, float cy, engine::Color32 color,
                  float opacity = 1);
    void Diamond(float cx, float cy, float rx, float ry, engine::Color32 color, float opacity = 1);
    // Diagonal bands of `width` pixels, every other one painted.
    void Stripes(float width, engine::Color32 color, float opacity);
    void Frame(int thickness, engine::Color32 color);
    // Paints `color` through the mask with its top-left corner at (x, y).
    void Stamp(const Mask& mask, int x, int y, engine::Color32 color);

    // A texture of the picture (row 0 at the bottom, as textures are addressed).
    engine::Texture ToTexture() const;

private:
    void Blend(int x, int y, engine::Color32 color, float opacity);

    int width_;
    int height_;
    std::vector<engine::Color32> pixels_;  // row 0 at the top
};

// A colour from hue, saturation and value, each 0..1 (hue wraps).
engine::Color32 Hsv(double hue, double saturation, double value);

}  // namespace catalogue
