/*
 * Builds and paints Cairo paths in two steps: the path builders add sub-paths to the context's
 * current path, then a painting call fills it and clears it for the next shape. The outlined fills
 * keep the path after filling, so that the ink stroke can follow the same edge. State lives in the
 * caller's context, and the source colour, line width, cap and join set here stay set after a
 * call.
 */
#include "Paint.h"

#include <cmath>
#include <vector>

namespace catalogue::paint {

namespace {

// Cairo takes channels from 0 to 1: for 0xff8000 a shift of 8 picks 0x80, so 128 / 255, about
// 0.502.
double Channel(std::uint32_t rgb, int shift) {
    return static_cast<double>((rgb >> shift) & 0xff) / 255.0;
}

void AddStop(cairo_pattern_t* p, double offset, std::uint32_t rgb) {
    cairo_pattern_add_color_stop_rgb(p, offset, Channel(rgb, 16), Channel(rgb, 8), Channel(rgb, 0));
}

// Consumes the path either way: without a stroke to clear it, the path must be dropped by hand or
// it would join the next shape.
void Outline(cairo_t* cr, double width) {
    if (width <= 0) {
        cairo_new_path(cr);
        return;
    }
    SetColor(cr, kInk, 0.9);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void FillWith(cairo_t* cr, cairo_pattern_t* pattern, double outline) {
    cairo_set_source(cr, pattern);
    cairo_fill_preserve(cr);
    // Takes over the caller's pattern. The context holds its own reference while the pattern is
    // its source, so ours can go now.
    cairo_pattern_destroy(pattern);
    Outline(cr, outline);
}

}  // namespace

void SetColor(cairo_t* cr, std::uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, Channel(rgb, 16), Channel(rgb, 8), Channel(rgb, 0), alpha);
}

// Keep t within 0..1, since a channel outside 0..255 would spill into its neighbours. Black and
// white at 0.5 give 127.5 a channel, rounded to 128: 0x808080.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double t) {
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const double v = Channel(a, shift) * (1 - t) + Channel(b, shift) * t;
        out |= static_cast<std::uint32_t>(std::lround(v * 255)) << shift;
    }
    return out;
}

void Circle(cairo_t* cr, double cx, double cy, double r) {
    // Without a new sub-path, the arc would be joined by a line to the previous current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

// A unit circle under a scaled matrix. Restoring the matrix leaves the path as it is but keeps a
// later outline evenly wide. Both radii must be non-zero, or the matrix cannot be inverted.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void Box(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
}

// Goes clockwise from the top right corner; each arc draws the straight side leading to it. The
// radius should be at most half the shorter side.
void RoundBox(cairo_t* cr, double x0, double y0, double x1, double y1, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - r, y0 + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x1 - r, y1 - r, r, 0, M_PI / 2);
    cairo_arc(cr, x0 + r, y1 - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Needs at least one pair; an odd last number is ignored.
void Poly(cairo_t* cr, std::initializer_list<double> xy) {
    const std::vector<double> v(xy);
    cairo_move_to(cr, v[0], v[1]);
    for (std::size_t i = 2; i + 1 < v.size(); i += 2)
        cairo_line_to(cr, v[i], v[i + 1]);
    cairo_close_path(cr);
}

void Shape(cairo_t* cr, std::uint32_t fill, double outline) {
    SetColor(cr, fill);
    cairo_fill_preserve(cr);
    Outline(cr, outline);
}

void ShapeV(cairo_t* cr, std::uint32_t top, std::uint32_t bottom, double y0, double y1,
            double outline) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    AddStop(p, 0, top);
    AddStop(p, 1, bottom);
    FillWith(cr, p, outline);
}

void ShapeRound(cairo_t* cr, std::uint32_t light, std::uint32_t shade, double x0, double x1,
                double outline) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    AddStop(p, 0, shade);
    // The light sits left of centre and the right edge is darkened with ink: across 0..100 the
    // brightest point is x = 40.
    AddStop(p, 0.4, light);
    AddStop(p, 1, Mix(shade, kInk, 0.3));
    FillWith(cr, p, outline);
}

void FillGradient(cairo_t* cr, double x0, double y0, double x1, double y1,
                  std::initializer_list<Stop> stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    for (const Stop& stop : stops) {
        cairo_pattern_add_color_stop_rgba(p, stop.at, Channel(stop.rgb, 16), Channel(stop.rgb, 8),
                                          Channel(stop.rgb, 0), stop.alpha);
    }
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Flat(cairo_t* cr, std::uint32_t fill, double alpha) {
    SetColor(cr, fill, alpha);
    cairo_fill(cr);
}

void Line(cairo_t* cr, double x0, double y0, double x1, double y1, std::uint32_t color,
          double width) {
    // Starts a sub-path without clearing the path, so a pending path would be stroked too.
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    SetColor(cr, color);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void Glow(cairo_t* cr, double cx, double cy, double r, std::uint32_t color, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, Channel(color, 16), Channel(color, 8),
                                      Channel(color, 0), alpha);
    // The same colour at zero alpha, so only the opacity falls towards the rim.
    cairo_pattern_add_color_stop_rgba(p, 1, Channel(color, 16), Channel(color, 8),
                                      Channel(color, 0), 0);
    cairo_set_source(cr, p);
    Circle(cr, cx, cy, r);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace catalogue::paint
