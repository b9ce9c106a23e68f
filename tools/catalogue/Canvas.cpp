/*
 * Paints simple shapes in software onto a grid of opaque pixels and converts the result to an
 * engine texture. Shapes work out which pixels they cover and pass them to Blend, which mixes the
 * colour into what is already there, so the order of calls decides what lies on top.
 * VerticalGradient instead overwrites every pixel and serves as a background to be laid first.
 * Rows run from the top down until ToTexture flips them.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace catalogue {

namespace {

// t must lie in 0..1, or the result can leave the range of a byte. The difference is computed as
// an int, so fading downwards works: 200 to 100 at 0.25 gives 175.
std::uint8_t Mix(std::uint8_t from, std::uint8_t to, float t) {
    return static_cast<std::uint8_t>(std::lround(from + (to - from) * t));
}

// Twice the signed area of the triangle a, b, p. The sign tells on which side of the line from a
// to b the point lies, and zero means on it.
float Edge(float ax, float ay, float bx, float by, float px, float py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {}

// Pixels outside the picture are dropped, so callers may overhang the edges. The colour's own
// alpha is ignored: only `opacity` sets the strength, and the result stays opaque.
void Canvas::Blend(int x, int y, engine::Color32 color, float opacity) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    auto& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
    p = {Mix(p.r, color.r, opacity), Mix(p.g, color.g, opacity), Mix(p.b, color.b, opacity), 255};
}

void Canvas::VerticalGradient(engine::Color32 top, engine::Color32 bottom) {
    for (int y = 0; y < height_; ++y) {
        // A picture one row high takes the top colour, which avoids dividing by zero.
        const float t = height_ > 1 ? static_cast<float>(y) / (height_ - 1) : 0;
        const engine::Color32 row{Mix(top.r, bottom.r, t), Mix(top.g, bottom.g, t),
                                  Mix(top.b, bottom.b, t), 255};
        std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_, width_, row);
    }
}

// x1 and y1 are exclusive, so Rect(0, 0, 2, 2) paints four pixels, and a reversed or empty range
// paints none.
void Canvas::Rect(int x0, int y0, int x1, int y1, engine::Color32 color, float opacity) {
    for (int y = std::max(0, y0); y < std::min(height_, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(width_, x1); ++x)
            Blend(x, y, color, opacity);
    }
}

void Canvas::Circle(float cx, float cy, float r, engine::Color32 color, float opacity) {
    Ring(cx, cy, r, r, color, opacity);
}

void Canvas::Ring(float cx, float cy, float r, float thickness, engine::Color32 color,
                  float opacity) {
    // The ring grows inwards from r. A thickness of r or more leaves no hole, which is how Circle
    // gets a full disc.
    const float inner = std::max(0.0f, r - thickness);
    const int x0 = static_cast<int>(std::floor(cx - r)), x1 = static_cast<int>(std::ceil(cx + r));
    const int y0 = static_cast<int>(std::floor(cy - r)), y1 = static_cast<int>(std::ceil(cy + r));
    for (int y = std::max(0, y0); y <= std::min(height_ - 1, y1); ++y) {
        for (int x = std::max(0, x0); x <= std::min(width_ - 1, x1); ++x) {
            const float d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (d2 <= r * r && d2 >= inner * inner)
                Blend(x, y, color, opacity);
        }
    }
}

void Canvas::Triangle(float ax, float ay, float bx, float by, float cx, float cy,
                      engine::Color32 color, float opacity) {
    const int x0 = static_cast<int>(std::floor(std::min({ax, bx, cx})));
    const int x1 = static_cast<int>(std::ceil(std::max({ax, bx, cx})));
    const int y0 = static_cast<int>(std::floor(std::min({ay, by, cy})));
    const int y1 = static_cast<int>(std::ceil(std::max({ay, by, cy})));
    // Multiplying each edge value by the area makes the inside test independent of the corners'
    // order: if they run the other way round, both factors turn negative and the product stays
    // positive. A zero area means the corners are in line, and nothing is drawn.
    const float area = Edge(ax, ay, bx, by, cx, cy);
    if (area == 0)
        return;
    for (int y = std::max(0, y0); y <= std::min(height_ - 1, y1); ++y) {
        for (int x = std::max(0, x0); x <= std::min(width_ - 1, x1); ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float e0 = Edge(ax, ay, bx, by, px, py) * area;
            const float e1 = Edge(bx, by, cx, cy, px, py) * area;
            const float e2 = Edge(cx, cy, ax, ay, px, py) * area;
            if (e0 >= 0 && e1 >= 0 && e2 >= 0)
                Blend(x, y, color, opacity);
        }
    }
}

void Canvas::Diamond(float cx, float cy, float rx, float ry, engine::Color32 color, float opacity) {
    // Both radii are divisors in the test below.
    if (rx <= 0 || ry <= 0)
        return;
    for (int y = std::max(0, static_cast<int>(cy - ry));
         y <= std::min(height_ - 1, static_cast<int>(cy + ry)); ++y) {
        for (int x = std::max(0, static_cast<int>(cx - rx));
             x <= std::min(width_ - 1, static_cast<int>(cx + rx)); ++x) {
            if (std::abs(x - cx) / rx + std::abs(y - cy) / ry <= 1)
                Blend(x, y, color, opacity);
        }
    }
}

void Canvas::Stripes(float width, engine::Color32 color, float opacity) {
    if (width <= 0)
        return;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // x + y is constant along a diagonal. With width 10, sums 0 to 9 are painted, 10 to 19
            // skipped, and so on.
            if (static_cast<int>(std::floor((x + y) / width)) % 2 == 0)
                Blend(x, y, color, opacity);
        }
    }
}

// The four strips overlap at the corners, which does no harm because they are painted at full
// opacity.
void Canvas::Frame(int thickness, engine::Color32 color) {
    Rect(0, 0, width_, thickness, color);
    Rect(0, height_ - thickness, width_, height_, color);
    Rect(0, 0, thickness, height_, color);
    Rect(width_ - thickness, 0, width_, height_, color);
}

// The mask must hold width * height bytes. It may hang over any edge, as Blend drops what falls
// outside.
void Canvas::Stamp(const Mask& mask, int x, int y, engine::Color32 color) {
    for (int row = 0; row < mask.height; ++row) {
        for (int col = 0; col < mask.width; ++col) {
            const auto a = mask.alpha[static_cast<std::size_t>(row) * mask.width + col];
            if (a != 0)
                Blend(x + col, y + row, color, a / 255.0f);
        }
    }
}

engine::Texture Canvas::ToTexture() const {
    // Rows are copied in reverse into a new buffer, so the canvas is unchanged and can be painted
    // further.
    std::vector<engine::Color32> flipped(pixels_.size());
    for (int y = 0; y < height_; ++y) {
        std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(height_ - 1 - y) * width_, width_,
                    flipped.begin() + static_cast<std::ptrdiff_t>(y) * width_);
    }
    engine::Texture texture(0, 0);
    texture.Reset(width_, height_, std::move(flipped));
    return texture;
}

engine::Color32 Hsv(double hue, double saturation, double value) {
    // Subtracting the floor wraps any hue into one turn, so -0.25 acts as 0.75. For example,
    // Hsv(0.25, 1, 1) gives 1.5 here: sector 1, f 0.5, and the colour 128, 255, 0.
    hue = (hue - std::floor(hue)) * 6;
    const int sector = static_cast<int>(hue) % 6;
    const double f = hue - std::floor(hue);
    const double p = value * (1 - saturation), q = value * (1 - saturation * f),
                 t = value * (1 - saturation * (1 - f));
    // Red, green and blue for each sixth of the hue circle.
    const double rgb[6][3] = {{value, t, p}, {q, value, p}, {p, value, t},
                              {p, q, value}, {t, p, value}, {value, p, q}};
    const auto& [r, g, b] = rgb[sector];
    auto channel = [](double v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    return {channel(r), channel(g), channel(b), 255};
}

}  // namespace catalogue
