#pragma once

#include <cairo.h>

#include <cstdint>
#include <initializer_list>

// Small drawing words over Cairo, so that motifs read as what they draw. Colours are 0xRRGGBB.
namespace catalogue::paint {

void SetColor(cairo_t* cr, std::uint32_t rgb, double alpha = 1);
// Mixes two colours: t = 0 gives a, t = 1 gives b.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double t);

// Path builders; each starts a new sub-path.
void Circle(cairo_t* cr, double cx, double cy, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void Box(cairo_t* cr, double x0, double y0, double x1, double y1);
void RoundBox(cairo_t* cr, double x0, double y0, double x1, double y1, double r);
// A closed polygon through x0, y0, x1, y1, ...
void Poly(cairo_t* cr, std::initializer_list<double> xy);

// Fills the current path with a colour and draws its outline in ink; clears the path.
void Shape(cairo_t* cr, std::uint32_t fill, double outline = 1.2);
// Fills the current path with a vertical gradient from y0 to y1, outlined; clears the path.
void ShapeV(cairo_t* cr, std::uint32_t top, std::uint32_t bottom, double y0, double y1,
            double outline = 1.2);
// Fills with a horizontal gradient across x0..x1: shade at both edges, light in the middle,
// as a rounded surface is lit.
void ShapeRound(cairo_t* cr, std::uint32_t light, std::uint32_t shade, double x0, double x1,
                double outline = 1.2);
// One colour of a gradient, at `at` from 0 (its start) to 1 (its end).
struct Stop {
    double at;
    std::uint32_t rgb;
    double alpha = 1;
};
// Fills the current path, without an outline, with a linear gradient from (x0, y0) to (x1, y1);
// clears the path.
void FillGradient(cairo_t* cr, double x0, double y0, double x1, double y1,
                  std::initializer_list<Stop> stops);
// Fills the current path without an outline; clears the path.
void Flat(cairo_t* cr, std::uint32_t fill, double alpha = 1);
void Line(cairo_t* cr, double x0, double y0, double x1, double y1, std::uint32_t color,
          double width);
// A soft round light fading to nothing at radius r.
void Glow(cairo_t* cr, double cx, double cy, double r, std::uint32_t color, double alpha);

// The ink of outlines.
constexpr std::uint32_t kInk = 0x201a26;

}  // namespace catalogue::paint

#include <memory>

namespace catalogue {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
// An image surface that is destroyed with its owner.
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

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
    double Range(double lo, double hi) {
        return lo + (hi - lo) * static_cast<double>(Next() >> 11) / 9007199254740992.0;
    }

private:
    std::uint64_t state_;
};

}  // namespace catalogue
