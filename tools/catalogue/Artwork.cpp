#include "Artwork.h"

#include <cstdint>

namespace catalogue {

namespace {

// A small deterministic generator (splitmix64), the same on every standard library.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float Range(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(Next() >> 40) / static_cast<float>(1 << 24);
    }

private:
    std::uint64_t state_;
};

struct Look {
    engine::Color32 base, dark, accent, light;
    int shape;  // which family of shapes the film uses
};

Look LookOf(const Film& film) {
    // Golden-ratio steps keep neighbouring films' hues far apart.
    const double hue = film.number * 0.6180339887;
    return {Hsv(hue, 0.55, 0.75), Hsv(hue, 0.75, 0.22), Hsv(hue + 0.5, 0.7, 0.95),
            Hsv(hue + 0.08, 0.2, 0.97), film.number % 6};
}

void Shape(Canvas& c, int shape, float x, float y, float size, engine::Color32 color,
           float opacity) {
    switch (shape) {
        case 0:
            c.Circle(x, y, size, color, opacity);
            break;
        case 1:
            c.Rect(static_cast<int>(x - size * 0.6f), static_cast<int>(y - size * 1.4f),
                   static_cast<int>(x + size * 0.6f), static_cast<int>(y + size), color, opacity);
            break;
        case 2:
            c.Triangle(x - size * 1.3f, y + size, x + size * 1.3f, y + size, x, y - size * 1.2f,
                       color, opacity);
            break;
        case 3:
            c.Diamond(x, y, size * 0.8f, size * 1.2f, color, opacity);
            break;
        case 4:
            c.Ring(x, y, size, size * 0.3f, color, opacity);
            break;
        default:
            c.Triangle(x - size, y - size, x + size, y - size, x, y + size, color, opacity);
            c.Circle(x, y - size, size * 0.35f, color, opacity);
            break;
    }
}

}  // namespace

engine::Texture PaintFrame(const Film& film, int frame) {
    const Look look = LookOf(film);
    Dice dice(static_cast<std::uint64_t>(film.number) * 7919u + static_cast<std::uint64_t>(frame));
    Canvas c(kFrameWidth, kFrameHeight);
    c.VerticalGradient(frame % 2 ? look.light : look.base, look.dark);
    const float horizon = dice.Range(0.45f, 0.7f) * kFrameHeight;
    c.Rect(0, static_cast<int>(horizon), kFrameWidth, kFrameHeight, look.dark, 0.55f);
    if (film.number % 4 == 0)
        c.Stripes(dice.Range(40, 90), look.light, 0.12f);
    // A large shape, then a scatter of small ones: the same family in every frame of a film.
    Shape(c, look.shape, dice.Range(250, 1030), dice.Range(200, 420), dice.Range(120, 200),
          look.accent, 0.85f);
    const int scatter = 5 + static_cast<int>(dice.Next() % 7);
    for (int i = 0; i < scatter; ++i) {
        Shape(c, look.shape, dice.Range(0, kFrameWidth), dice.Range(horizon - 80, kFrameHeight),
              dice.Range(25, 80), i % 2 ? look.light : look.base, 0.7f);
    }
    return c.ToTexture();
}

engine::Texture PaintPoster(const Film& film, const std::vector<Mask>& titleLines) {
    const Look look = LookOf(film);
    Dice dice(static_cast<std::uint64_t>(film.number) * 104729u);
    Canvas c(kPosterWidth, kPosterHeight);
    c.VerticalGradient(look.base, look.dark);
    for (int i = 0; i < 6; ++i) {
        Shape(c, look.shape, dice.Range(40, 560), dice.Range(60, 560), dice.Range(20, 50),
              look.light, 0.35f);
    }
    Shape(c, look.shape, 300, 340, 170, look.accent, 0.95f);
    c.Rect(0, 600, kPosterWidth, kPosterHeight, look.dark, 0.6f);
    c.Frame(12, look.accent);

    int height = 0;
    for (const auto& line : titleLines)
        height += line.height;
    int y = 600 + (kPosterHeight - 40 - 600 - height) / 2;
    for (const auto& line : titleLines) {
        const int x = (kPosterWidth - line.width) / 2;
        c.Stamp(line, x + 3, y + 3, {0, 0, 0, 255});
        c.Stamp(line, x, y, look.light);
        y += line.height;
    }
    return c.ToTexture();
}

}  // namespace catalogue
