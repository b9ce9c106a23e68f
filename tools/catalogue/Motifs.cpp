/*
 * Draws each motif as vector art with Cairo and tells whether it belongs in the air, on water or
 * on the ground. DrawMotif is the way in: it saves the Cairo state, picks the drawing function and
 * restores the state. The pictures share a space about 100 units wide and high, with y growing
 * downwards, the middle at x = 50 and the foot of most standing things near y = 97 to 100; some
 * parts reach past it on purpose. Later shapes cover earlier ones, so the order of calls inside a
 * function is its depth order, from back to front.
 */
#include "Motifs.h"

#include <cmath>

#include "Paint.h"

namespace catalogue {

using namespace paint;

namespace {

// Turns everything drawn afterwards about the point (cx, cy), which itself stays in place:
// coordinates are moved so that the point is the origin, rotated, then moved back. Positive
// degrees turn clockwise on the screen because y points down. The turn adds to the current
// transform and lasts until a restore, so callers wrap it in cairo_save and cairo_restore.
void Rotated(cairo_t* cr, double cx, double cy, double degrees) {
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, degrees * M_PI / 180);
    cairo_translate(cr, -cx, -cy);
}

void Lighthouse(cairo_t* cr) {
    // The beams first, behind the tower.
    for (const double side : {-1.0, 1.0}) {
        // The factor side is -1 or 1 and mirrors a shape about x = 50, a pattern used in many of
        // the functions below. Here the beams leave the lamp at (50, 20) and end at x = -45 and x
        // = 145, well outside the tower's space, with a gradient that runs down to 0 at the far
        // end.
        cairo_move_to(cr, 50, 20);
        cairo_line_to(cr, 50 + side * 95, 2);
        cairo_line_to(cr, 50 + side * 95, 36);
        cairo_close_path(cr);
        FillGradient(cr, 50, 0, 50 + side * 95, 0, {{0, 0xfff7b3, 0.75}, {1, 0xfff7b3, 0}});
    }
    Glow(cr, 50, 20, 22, 0xfff2a0, 0.8);
    Ellipse(cr, 50, 99, 26, 6);
    Shape(cr, 0x5b5450);
    Poly(cr, {37, 97, 63, 97, 57, 32, 43, 32});
    cairo_save(cr);
    // The tower's outline becomes the clip and, being preserved, is also the path that gets shaded
    // next.
    cairo_clip_preserve(cr);
    ShapeRound(cr, 0xf4f1ea, 0xb9b2a8, 37, 63, 0);
    // Bands start at y = 40, 60 and 80 and are 10 high. They are drawn wider than the tower, 30 to
    // 70, and the clip trims them to its slanting sides.
    for (double y = 40; y < 97; y += 20) {
        Box(cr, 30, y, 70, y + 10);
        Flat(cr, 0xd2302c);
    }
    cairo_restore(cr);
    // The tower is traced again for its outline after the clip is gone. Inside the clip the outer
    // half of the stroke would be cut off, and the bands have painted over the earlier edge.
    Poly(cr, {37, 97, 63, 97, 57, 32, 43, 32});
    SetColor(cr, kInk, 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    RoundBox(cr, 46, 84, 54, 97, 3);
    Shape(cr, 0x3a2e2a);
    Box(cr, 39, 28, 61, 32);
    Shape(cr, 0x2f2f36);
    Box(cr, 44, 14, 56, 28);
    Shape(cr, 0xffe680);
    Line(cr, 50, 14, 50, 28, kInk, 1);
    cairo_move_to(cr, 42, 14);
    cairo_curve_to(cr, 43, 5, 57, 5, 58, 14);
    cairo_close_path(cr);
    Shape(cr, 0xd2302c);
    Line(cr, 50, 7, 50, 2, kInk, 1.2);
}

// The head sits at (78, 27) at the upper right, and the tail sweeps down to the left, ending at x
// = -10. The tail's gradient starts at the head's centre, so the two blend, and the head is
// painted last to cover the tail's blunt start.
void Comet(cairo_t* cr) {
    cairo_move_to(cr, 74, 18);
    cairo_curve_to(cr, 50, 30, 20, 60, -10, 100);
    cairo_curve_to(cr, 30, 75, 60, 52, 82, 36);
    cairo_close_path(cr);
    FillGradient(cr, 78, 27, 0, 95, {{0, 0xfff2bf, 0.95}, {0.5, 0x99d9ff, 0.5}, {1, 0x99d9ff, 0}});
    cairo_move_to(cr, 76, 22);
    cairo_curve_to(cr, 55, 38, 35, 55, 12, 80);
    cairo_set_source_rgba(cr, 1, 1, 0.9, 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Glow(cr, 78, 27, 24, 0xfff7d0, 0.9);
    Circle(cr, 78, 27, 9);
    Shape(cr, 0xfffbe8, 0);
    // Four small sparkles, each a cross of two strokes 6 units long. The first element names
    // std::pair so that the plain braces after it can take on its type.
    for (const auto& [x, y] : {std::pair{60.0, 20.0}, {90.0, 50.0}, {40.0, 40.0}, {68, 62}}) {
        Line(cr, x - 3, y, x + 3, y, 0xffffff, 1);
        Line(cr, x, y - 3, x, y + 3, 0xffffff, 1);
    }
}

void Tram(cairo_t* cr) {
    // The overhead wire between two poles.
    for (const double x : {-14.0, 114.0})
        Line(cr, x, 8, x, 97, 0x3a3640, 2.2);
    // The wire hangs at y = 12, and the three strokes after it make the bent arm from the roof up
    // to a short contact bar at that same height. Moving the wire means moving the arm's upper end
    // too.
    Line(cr, -14, 12, 114, 12, kInk, 0.8);
    Line(cr, 50, 36, 40, 24, kInk, 1.4);
    Line(cr, 40, 24, 52, 12, kInk, 1.4);
    Line(cr, 46, 12, 58, 12, kInk, 2);
    RoundBox(cr, 6, 34, 94, 40, 3);
    Shape(cr, 0x4a4a52);
    RoundBox(cr, 4, 38, 96, 90, 8);
    ShapeV(cr, 0xf3e3b6, 0xd8c089, 38, 64);
    // The lower colour band is drawn as a plain box larger than the body, and the clip gives it
    // the body's rounded corners. The narrow strip from 64 to 67 covers the band's upper edge at
    // 66.
    cairo_save(cr);
    RoundBox(cr, 4, 38, 96, 90, 8);
    cairo_clip(cr);
    Box(cr, 0, 66, 100, 92);
    Flat(cr, 0xc8262b);
    Box(cr, 0, 64, 100, 67);
    Flat(cr, 0xf7c948);
    cairo_restore(cr);
    // Traced once more without the clip, so that the outline has its full width and lies over the
    // colour bands.
    RoundBox(cr, 4, 38, 96, 90, 8);
    SetColor(cr, kInk, 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
        // Windows start at 10, 25.5, 41, 56.5 and 72. Each is 12 wide, so the last ends at 84 and
        // leaves a gap of 2 before the door at 86.
        const double x = 10 + i * 15.5;
        RoundBox(cr, x, 44, x + 12, 60, 2);
        ShapeV(cr, 0xbfe3f5, 0x6fa6c8, 44, 60, 1);
    }
    RoundBox(cr, 86, 44, 93, 86, 2);
    ShapeV(cr, 0xbfe3f5, 0x6fa6c8, 44, 86, 1);
    Circle(cr, 92, 78, 2.5);
    Shape(cr, 0xfff3b0, 0.8);
    // The rail runs far beyond the motif on both sides, so it still crosses a scene much wider
    // than the tram. It comes before the wheels, whose lowest point is 91 + 5.5 = 96.5, just at
    // the rail.
    Line(cr, -400, 97, 500, 97, 0x5a5560, 2);
    for (const double x : {20.0, 34.0, 66.0, 80.0}) {
        Circle(cr, x, 91, 5.5);
        Shape(cr, 0x2c2a30);
        Circle(cr, x, 91, 2);
        Shape(cr, 0x9a9aa6, 0.6);
    }
}

// The perch and the ear tufts are painted first, so the body and the eye discs cover their inner
// edges. The feet come after the body and reach from y = 92 to 98, over the front of the perch.
void Owl(cairo_t* cr) {
    RoundBox(cr, -5, 92, 105, 100, 4);
    ShapeV(cr, 0x7a5230, 0x4e321c, 92, 100);
    for (const double side : {-1.0, 1.0}) {
        Poly(cr, {50 + side * 16, 22, 50 + side * 27, 4, 50 + side * 26, 30});
        Shape(cr, 0x6e4a2c);
    }
    Ellipse(cr, 50, 58, 28, 36);
    ShapeRound(cr, 0xa9764a, 0x6e4a2c, 22, 78);
    Ellipse(cr, 50, 70, 17, 22);
    Shape(cr, 0xe7cfa6, 0.8);
    for (int row = 0; row < 3; ++row) {
        for (int col = -1; col <= 1; ++col) {
            // Three rows of three chest feathers. Odd rows are shifted by half a step: row 0
            // stands at x = 39, 48 and 57, row 1 at 43.5, 52.5 and 61.5.
            const double x = 50 + col * 9 + (row % 2) * 4.5 - 2, y = 60 + row * 9;
            cairo_move_to(cr, x - 3, y);
            cairo_line_to(cr, x, y + 3);
            cairo_line_to(cr, x + 3, y);
            SetColor(cr, 0x8a6440);
            cairo_set_line_width(cr, 1.1);
            cairo_stroke(cr);
        }
    }
    for (const double side : {-1.0, 1.0}) {
        Ellipse(cr, 50 + side * 24, 64, 8, 22);
        Shape(cr, 0x5e3e24);
        // Each eye is a stack of shrinking circles. The outer ones have radius 12 around x = 38
        // and 62, so they just touch at x = 50, and the beak drawn at the end lies over that
        // point.
        Circle(cr, 50 + side * 12, 38, 12);
        Shape(cr, 0xf2e6cc);
        Circle(cr, 50 + side * 12, 38, 8);
        Shape(cr, 0xf6b21b, 0.8);
        Circle(cr, 50 + side * 12, 38, 4.5);
        Shape(cr, 0x111111, 0);
        // The highlight is shifted left in both eyes, not mirrored by side, so the light seems to
        // come from one direction.
        Circle(cr, 50 + side * 12 - 1.5, 36.5, 1.5);
        Shape(cr, 0xffffff, 0);
        Poly(cr, {50 + side * 5, 92, 50 + side * 8, 98, 50 + side * 11, 92});
        Shape(cr, 0xe89a2a, 0.8);
    }
    Poly(cr, {46, 44, 54, 44, 50, 54});
    Shape(cr, 0xe89a2a);
}

// The long line runs out to (-60, 150), far below and to the left of the kite, so it can leave the
// picture. Line and tail both start at the kite's lower tip (50, 76) and are painted before the
// sail.
void Kite(cairo_t* cr) {
    cairo_move_to(cr, 50, 76);
    cairo_curve_to(cr, 40, 90, 10, 110, -60, 150);
    SetColor(cr, 0xf2f2f2, 0.9);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_move_to(cr, 50, 76);
    cairo_curve_to(cr, 62, 84, 40, 92, 56, 104);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    const std::uint32_t bows[] = {0xe63946, 0x2a9df4, 0xf4d35e};
    for (int i = 0; i < 3; ++i) {
        // Bows hang at y = 84, 91 and 98, the middle one 2 units to the left to follow the tail's
        // curve. Each is two triangles that meet at (x, y).
        const double x = i == 1 ? 52 : 54, y = 84 + i * 7;
        Poly(cr, {x, y, x - 5, y - 3, x - 5, y + 3});
        Shape(cr, bows[i], 0.7);
        Poly(cr, {x, y, x + 5, y - 3, x + 5, y + 3});
        Shape(cr, bows[i], 0.7);
    }
    // The crossing point of the two spars, shared by all four sail panels. Changing it here moves
    // panels and spars together. The panels are painted without relying on their own edges: the
    // outline and the spars follow afterwards, over the seams.
    const double cx = 50, cy = 34;
    Poly(cr, {50, 4, cx, cy, 22, cy});
    Shape(cr, 0xe63946, 0);
    Poly(cr, {50, 4, 78, cy, cx, cy});
    Shape(cr, 0xf4d35e, 0);
    Poly(cr, {22, cy, cx, cy, 50, 76});
    Shape(cr, 0x2a9df4, 0);
    Poly(cr, {78, cy, cx, cy, 50, 76});
    Shape(cr, 0x3bb273, 0);
    Poly(cr, {50, 4, 78, cy, 50, 76, 22, cy});
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    Line(cr, 50, 4, 50, 76, 0x6b4a2a, 1.4);
    Line(cr, 22, cy, 78, cy, 0x6b4a2a, 1.4);
}

void Volcano(cairo_t* cr) {
    for (int i = 0; i < 7; ++i) {
        // Seven puffs of smoke, each 12 higher than the last, from y = 18 up to -54. They grow
        // from radius 10 to 25, thin out from 0.85 to 0.37 and drift to the right, while the sine
        // makes the column waver.
        const double x = 50 + std::sin(i * 1.7) * 10 + i * 3, y = 18 - i * 12;
        Circle(cr, x, y, 10 + i * 2.5);
        Flat(cr, 0x5a5458, 0.85 - i * 0.08);
    }
    Glow(cr, 50, 28, 40, 0xff7a1a, 0.7);
    for (int i = 0; i < 9; ++i) {
        // Nine glowing stones fan out around straight up, which is -M_PI / 2 here, to about 50
        // degrees on either side. Their distance from (50, 24) cycles through 16, 22 and 28, so
        // they don't form a neat arc.
        const double a = -M_PI / 2 + (i - 4) * 0.22;
        Circle(cr, 50 + std::cos(a) * (16 + i % 3 * 6), 24 + std::sin(a) * (16 + i % 3 * 6), 2.4);
        Shape(cr, i % 2 ? 0xffb02e : 0xff5a1f, 0);
    }
    // The cone comes after smoke, glow and stones, so they appear to rise from behind the rim. The
    // rim runs from 38 to 62, which is why the crater ellipse below has a half-width of 12.
    Poly(cr, {-4, 100, 38, 28, 62, 28, 104, 100});
    ShapeV(cr, 0x7a5a48, 0x3a2a24, 28, 100);
    Ellipse(cr, 50, 28, 12, 3);
    Shape(cr, 0xff6a1a, 1);
    cairo_move_to(cr, 42, 29);
    cairo_curve_to(cr, 40, 45, 30, 60, 24, 90);
    cairo_line_to(cr, 32, 90);
    cairo_curve_to(cr, 36, 66, 46, 48, 50, 30);
    cairo_close_path(cr);
    Shape(cr, 0xff6a1a, 0);
    cairo_move_to(cr, 56, 29);
    cairo_curve_to(cr, 60, 48, 66, 56, 70, 76);
    cairo_line_to(cr, 76, 74);
    cairo_curve_to(cr, 70, 52, 62, 44, 60, 29);
    cairo_close_path(cr);
    Shape(cr, 0xffa41a, 0);
}

// Painted from the top down: periscope, tower, then hull. The tower reaches to y = 74 while the
// hull begins at 66, so the hull hides the joint. The hull goes down to 106, lower than the motifs
// that stand on the ground.
void Submarine(cairo_t* cr) {
    Line(cr, 64, 40, 64, 22, 0x3a3a3a, 2.4);
    Line(cr, 64, 22, 72, 22, 0x3a3a3a, 2.4);
    RoundBox(cr, 50, 48, 72, 74, 6);
    ShapeV(cr, 0xffd23f, 0xd9a300, 48, 74);
    RoundBox(cr, 4, 66, 96, 106, 20);
    ShapeV(cr, 0xffd23f, 0xc08c00, 66, 106);
    for (const double x : {24.0, 40.0, 56.0, 72.0}) {
        Circle(cr, x, 80, 4.5);
        Shape(cr, 0x9a9aa6, 1.2);
        Circle(cr, x, 80, 3);
        Shape(cr, 0x9fd8f0, 0);
    }
    Poly(cr, {4, 84, -6, 74, -6, 96});
    Shape(cr, 0x8a6a10);
    Line(cr, 86, 70, 86, 64, kInk, 1);
}

// The bow is drawn before the turn, so it keeps its own slant and lies behind the instrument.
// Everything after Rotated leans by 12 degrees as one piece, which lets the violin be described
// upright.
void Violin(cairo_t* cr) {
    Line(cr, 8, 94, 92, 14, 0x5a3a20, 1.6);
    Line(cr, 10, 96, 94, 16, 0xf2ead8, 0.8);
    cairo_save(cr);
    Rotated(cr, 50, 55, 12);
    auto body = [cr] {
        cairo_move_to(cr, 50, 36);
        cairo_curve_to(cr, 36, 36, 34, 44, 36, 52);
        cairo_curve_to(cr, 38, 58, 40, 60, 36, 64);
        cairo_curve_to(cr, 26, 72, 30, 96, 50, 96);
        cairo_curve_to(cr, 70, 96, 74, 72, 64, 64);
        cairo_curve_to(cr, 60, 60, 62, 58, 64, 52);
        cairo_curve_to(cr, 66, 44, 64, 36, 50, 36);
        cairo_close_path(cr);
    };
    body();
    ShapeRound(cr, 0xd9752a, 0x7a3210, 30, 72);
    for (const double side : {-1.0, 1.0}) {
        // The two sound holes mirror each other, as side scales only the distance from x = 50.
        cairo_move_to(cr, 50 + side * 7, 60);
        cairo_curve_to(cr, 50 + side * 11, 66, 50 + side * 4, 72, 50 + side * 8, 78);
        SetColor(cr, kInk);
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
    }
    Poly(cr, {47, 14, 53, 14, 54, 74, 46, 74});
    Shape(cr, 0x1c1410);
    Poly(cr, {45, 84, 55, 84, 52, 94, 48, 94});
    Shape(cr, 0x1c1410);
    Box(cr, 44, 70, 56, 72);
    Shape(cr, 0xe9cf9a, 0.6);
    // Four strings 1 unit apart lie over the neck, which is 46 to 54 wide at its lower end. They
    // come after the bridge and run down to y = 86, just onto the tailpiece that starts at 84.
    for (const double x : {48.5, 49.5, 50.5, 51.5})
        Line(cr, x, 14, x, 86, 0xeeeeee, 0.3);
    Circle(cr, 50, 9, 4.5);
    Shape(cr, 0x8a3e16);
    Circle(cr, 50, 9, 1.8);
    Shape(cr, 0x5a2a10, 0.6);
    for (const double y : {14.0, 18.0}) {
        Line(cr, 44, y, 56, y, 0x1c1410, 1.6);
    }
    cairo_restore(cr);
}

void Whale(cairo_t* cr) {
    for (int i = -3; i <= 3; ++i) {
        cairo_move_to(cr, 58, 50);
        // Seven jets leave the blowhole at (58, 50) and spread 9 units apart, ending at x = 31 to
        // 85. The middle jet ends at y = 22 and the outermost at 34, which gives the fountain its
        // arched top. The body is painted next, and its back touches that same starting point.
        cairo_curve_to(cr, 58 + i * 2, 30, 58 + i * 6, 18, 58 + i * 9, 22 + std::abs(i) * 4);
        SetColor(cr, 0xdff3ff, 0.9);
        cairo_set_line_width(cr, 2.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, 96, 84);
    cairo_curve_to(cr, 100, 56, 78, 48, 58, 50);
    cairo_curve_to(cr, 38, 52, 24, 66, 16, 76);
    cairo_curve_to(cr, 12, 70, 4, 62, 0, 62);
    cairo_curve_to(cr, 2, 70, 6, 76, 10, 80);
    cairo_curve_to(cr, 4, 82, -2, 88, -2, 94);
    cairo_curve_to(cr, 6, 92, 14, 88, 18, 86);
    cairo_curve_to(cr, 30, 98, 60, 104, 96, 100);
    cairo_close_path(cr);
    ShapeV(cr, 0x5a7fa8, 0x2c4766, 50, 100);
    // The belly patch ends at the body's own lower right point (96, 100) and rises from there, so
    // it follows the underside. Changing the body's outline means changing these numbers too.
    cairo_move_to(cr, 96, 90);
    cairo_curve_to(cr, 80, 94, 60, 96, 34, 92);
    cairo_curve_to(cr, 56, 104, 80, 104, 96, 100);
    cairo_close_path(cr);
    Shape(cr, 0xd6e2ee, 0.8);
    Circle(cr, 84, 78, 2.2);
    Shape(cr, 0x111111, 0);
    cairo_move_to(cr, 97, 88);
    cairo_curve_to(cr, 90, 90, 84, 88, 80, 86);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void Fox(cairo_t* cr) {
    // Tail, curled round to the front, with its white tip.
    cairo_move_to(cr, 62, 96);
    cairo_curve_to(cr, 96, 98, 104, 60, 88, 44);
    cairo_curve_to(cr, 84, 62, 84, 80, 58, 86);
    cairo_close_path(cr);
    ShapeRound(cr, 0xf08a24, 0xb8561a, 58, 100);
    // The white tip starts at the tail's own end point (88, 44), so the two shapes meet there
    // exactly.
    cairo_move_to(cr, 88, 44);
    cairo_curve_to(cr, 96, 52, 96, 60, 94, 64);
    cairo_curve_to(cr, 90, 60, 88, 54, 88, 44);
    cairo_close_path(cr);
    Shape(cr, 0xfaf6ee);
    cairo_move_to(cr, 36, 98);
    cairo_curve_to(cr, 26, 90, 28, 56, 50, 50);
    cairo_curve_to(cr, 72, 56, 74, 90, 64, 98);
    cairo_close_path(cr);
    ShapeRound(cr, 0xf59a3a, 0xc4621e, 28, 74);
    cairo_move_to(cr, 50, 56);
    cairo_curve_to(cr, 40, 62, 42, 84, 50, 90);
    cairo_curve_to(cr, 58, 84, 60, 62, 50, 56);
    Shape(cr, 0xfaf6ee, 0.8);
    for (const double x : {42.0, 58.0}) {
        RoundBox(cr, x - 4, 84, x + 4, 99, 3);
        Shape(cr, 0x2a1c18);
    }
    for (const double side : {-1.0, 1.0}) {
        // Ears are painted before the head, which hides their lower corners. The dark tips reuse
        // the ear's top point, 50 + side * 20 and y = 2, and have to move with it.
        Poly(cr, {50 + side * 6, 20, 50 + side * 20, 2, 50 + side * 22, 28});
        Shape(cr, 0xe07a22);
        Poly(cr, {50 + side * 17.5, 6, 50 + side * 20, 2, 50 + side * 21, 12});
        Shape(cr, 0x2a1c18, 0);
    }
    cairo_move_to(cr, 26, 26);
    cairo_curve_to(cr, 30, 14, 70, 14, 74, 26);
    cairo_curve_to(cr, 72, 36, 58, 46, 50, 56);
    cairo_curve_to(cr, 42, 46, 28, 36, 26, 26);
    ShapeRound(cr, 0xf59a3a, 0xc4621e, 26, 74);
    // The face mask ends at (50, 56), the chin of the head shape above, and the nose at y = 54
    // covers the narrow point where its sides meet.
    cairo_move_to(cr, 30, 32);
    cairo_curve_to(cr, 40, 34, 46, 40, 50, 56);
    cairo_curve_to(cr, 54, 40, 60, 34, 70, 32);
    cairo_curve_to(cr, 64, 44, 56, 50, 50, 56);
    cairo_curve_to(cr, 44, 50, 36, 44, 30, 32);
    Shape(cr, 0xfaf6ee, 0.8);
    Ellipse(cr, 50, 54, 3.4, 2.6);
    Shape(cr, 0x111111, 0);
    for (const double side : {-1.0, 1.0}) {
        Ellipse(cr, 50 + side * 10, 30, 2.6, 3.2);
        Shape(cr, 0x1a1a1a, 0);
        Circle(cr, 50 + side * 10 - 0.8, 29, 0.9);
        Shape(cr, 0xffffff, 0);
    }
}

void Umbrella(cairo_t* cr) {
    Line(cr, 50, 30, 50, 86, 0x3a2e2a, 2.4);
    cairo_move_to(cr, 50, 86);
    // A half circle around (44, 86) with radius 6. It starts at (50, 86), where the shaft ends,
    // dips to y = 92 and comes up at x = 38, forming the crook of the handle.
    cairo_arc(cr, 44, 86, 6, 0, M_PI);
    SetColor(cr, 0x3a2e2a);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    const std::uint32_t panels[] = {0xe63946, 0xfafafa, 0xe63946, 0xfafafa};
    const double x0 = 6, w = 22, y = 44;
    for (int i = 0; i < 4; ++i) {
        // Four panels, each 22 wide, cover x = 6 to 94. A panel's right edge uses the same control
        // points as the next one's left edge, so they fit without gaps. The factor 0.6 pulls the
        // ribs together near the top: the edge ending at x = 6 first heads for x = 23.6.
        const double a = x0 + i * w, b = a + w;
        cairo_move_to(cr, 50, 8);
        cairo_curve_to(cr, 50 + (a - 50) * 0.6, 10, a, 24, a, y);
        // The control points lie 6 above the panel's corners, which gives the hem its upward
        // scallops.
        cairo_curve_to(cr, a + w * 0.25, y - 6, b - w * 0.25, y - 6, b, y);
        cairo_curve_to(cr, b, 24, 50 + (b - 50) * 0.6, 10, 50, 8);
        cairo_close_path(cr);
        Shape(cr, panels[i], 1.2);
    }
    Line(cr, 50, 8, 50, 2, 0x3a2e2a, 2);
}

void Balloon(cairo_t* cr) {
    // Ropes go in first, so the envelope covers their upper ends and the basket, which starts at y
    // = 84, their lower ends at 86.
    for (const double side : {-1.0, 1.0}) {
        Line(cr, 50 + side * 17, 64, 50 + side * 8, 86, 0x4a3626, 0.9);
        Line(cr, 50 + side * 6, 66, 50 + side * 4, 86, 0x4a3626, 0.9);
    }
    // The outline is needed three times: as the base colour, as the clip for the stripes and as
    // the final edge. Keeping it in one place makes sure all three agree.
    auto envelope = [cr] {
        cairo_move_to(cr, 50, 68);
        cairo_curve_to(cr, 30, 58, 14, 44, 14, 30);
        cairo_curve_to(cr, 14, 10, 30, 0, 50, 0);
        cairo_curve_to(cr, 70, 0, 86, 10, 86, 30);
        cairo_curve_to(cr, 86, 44, 70, 58, 50, 68);
        cairo_close_path(cr);
    };
    envelope();
    Shape(cr, 0xf4d35e, 0);
    cairo_save(cr);
    envelope();
    cairo_clip(cr);
    // Stripes come from nested ellipses, the wide one first. The narrow one then repaints the
    // middle in the base colour, leaving two curved bands.
    for (const double w : {30.0, 12.0}) {
        Ellipse(cr, 50, 34, w, 40);
        Flat(cr, w > 20 ? 0xe63946 : 0xf4d35e);
    }
    Ellipse(cr, 50, 34, 34, 40);
    Ellipse(cr, 50, 34, 30, 40);
    // With two ellipses in one path, this rule fills only the area between them, a thin band at
    // each side from half-width 30 to 34. The normal rule is set again straight after, before the
    // highlight is drawn.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Flat(cr, 0x2a6fdb);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    Ellipse(cr, 36, 20, 8, 12);
    Flat(cr, 0xffffff, 0.25);
    cairo_restore(cr);
    envelope();
    SetColor(cr, kInk, 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    RoundBox(cr, 42, 66, 58, 70, 1.5);
    Shape(cr, 0x8a5a2a);
    RoundBox(cr, 40, 84, 60, 100, 2);
    ShapeV(cr, 0xb07a3a, 0x7a4e20, 84, 100);
    for (const double y : {89.0, 94.0})
        Line(cr, 41, y, 59, y, 0x5a3a18, 0.7);
}

// Mast first, then the sails, each set 3 units away from it at x = 53 and x = 47 so that it shows
// between them. The hull starts at y = 82 and hides the foot of the mast, which goes down to 86.
void Sailboat(cairo_t* cr) {
    Line(cr, 50, 6, 50, 86, 0x4a3626, 2.2);
    Poly(cr, {50, 2, 62, 5, 50, 8});
    Shape(cr, 0xe63946, 0.8);
    cairo_move_to(cr, 53, 10);
    cairo_curve_to(cr, 70, 30, 80, 56, 84, 78);
    cairo_line_to(cr, 53, 78);
    cairo_close_path(cr);
    ShapeRound(cr, 0xfffdf6, 0xd8d2c4, 53, 86);
    cairo_move_to(cr, 47, 18);
    cairo_curve_to(cr, 36, 36, 28, 58, 22, 78);
    cairo_line_to(cr, 47, 78);
    cairo_close_path(cr);
    ShapeRound(cr, 0xfffdf6, 0xd8d2c4, 20, 47);
    cairo_move_to(cr, 8, 82);
    cairo_line_to(cr, 94, 82);
    cairo_curve_to(cr, 88, 92, 80, 100, 70, 102);
    cairo_line_to(cr, 26, 102);
    cairo_curve_to(cr, 18, 98, 12, 90, 8, 82);
    cairo_close_path(cr);
    ShapeV(cr, 0x9a5a2e, 0x5a3218, 82, 100);
    Box(cr, 10, 85, 92, 88);
    Flat(cr, 0xf7f1e0);
}

void Windmill(cairo_t* cr) {
    Poly(cr, {34, 100, 66, 100, 58, 38, 42, 38});
    ShapeRound(cr, 0xf2ead8, 0xb8ab90, 34, 66);
    cairo_move_to(cr, 38, 40);
    cairo_curve_to(cr, 40, 24, 60, 24, 62, 40);
    cairo_close_path(cr);
    Shape(cr, 0x8a3a22);
    RoundBox(cr, 45, 82, 55, 100, 4);
    Shape(cr, 0x5a3a22);
    Box(cr, 46, 56, 54, 64);
    Shape(cr, 0x9fd0e8);
    cairo_save(cr);
    // The hub becomes the origin, so a blade can be drawn as pointing straight up and then
    // repeated. The starting turn of 0.35 radians, about 20 degrees, keeps the blades from
    // standing as an upright cross.
    cairo_translate(cr, 50, 36);
    cairo_rotate(cr, 0.35);
    for (int i = 0; i < 4; ++i) {
        Line(cr, 0, 0, 0, -50, 0x5a3a22, 2);
        Box(cr, 2, -50, 11, -8);
        Shape(cr, 0xf7f1e0, 1);
        // Slats at -46, -39, -32, -25, -18 and -11, ending before the inner edge of the blade at
        // -8.
        for (double y = -46; y < -8; y += 7)
            Line(cr, 2, y, 11, y, 0x8a6a4a, 0.6);
        Line(cr, 6.5, -50, 6.5, -8, 0x8a6a4a, 0.6);
        // A quarter turn after each blade, so the four together make a full circle. The turns add
        // up and are undone by the restore below.
        cairo_rotate(cr, M_PI / 2);
    }
    cairo_restore(cr);
    // Drawn in the outer coordinates again, at the same (50, 36), to cover the point where the
    // blades cross.
    Circle(cr, 50, 36, 3.5);
    Shape(cr, 0x3a2a20);
}

void Cactus(cairo_t* cr) {
    // An arm is one bent line from inside the trunk, out to reach and then up to top: the left one
    // goes from (42, 62) to (26, 62) to (26, 38). It is stroked twice along the same path, 13.4
    // wide in ink and 11 wide in green, which leaves a dark edge of 1.2 on each side.
    auto arm = [cr](double side, double y0, double reach, double top) {
        const double x = 50 + side * 8;
        cairo_move_to(cr, x, y0);
        cairo_line_to(cr, 50 + side * reach, y0);
        cairo_line_to(cr, 50 + side * reach, top);
        SetColor(cr, kInk, 0.9);
        cairo_set_line_width(cr, 13.4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        SetColor(cr, 0x3f9a48);
        cairo_set_line_width(cr, 11);
        cairo_stroke(cr);
    };
    arm(-1, 62, 24, 38);
    arm(1, 50, 26, 26);
    // The trunk follows the arms and covers their round starting ends.
    RoundBox(cr, 40, 10, 60, 100, 10);
    ShapeRound(cr, 0x5cbf5a, 0x2f7a36, 40, 60);
    for (const double x : {45.0, 50.0, 55.0})
        Line(cr, x, 16, x, 98, 0x2f7a36, 0.8);
    for (int i = 0; i < 12; ++i) {
        // Spines alternate between the sides: even ones start at x = 60 and point right, odd ones
        // start at x = 40 and point left.
        const double y = 18 + i * 7, x = i % 2 ? 40 : 60;
        Line(cr, x, y, x + (i % 2 ? -3 : 3), y - 2, 0xf4f0d8, 0.6);
    }
    for (int i = 0; i < 5; ++i) {
        // Five petals, 72 degrees apart, on a slightly flattened ring around (50, 9). The yellow
        // circle after the loop covers their inner ends.
        const double a = i * 2 * M_PI / 5;
        Ellipse(cr, 50 + std::cos(a) * 4, 9 + std::sin(a) * 3, 3.5, 2.5);
        Shape(cr, 0xf06aa0, 0.6);
    }
    Circle(cr, 50, 9, 2);
    Shape(cr, 0xffe066, 0);
}

void Key(cairo_t* cr) {
    cairo_save(cr);
    // The key is described upright and tilted as a whole to the left.
    Rotated(cr, 50, 55, -35);
    Circle(cr, 50, 22, 16);
    Circle(cr, 50, 22, 8);
    // Turns the two circles into a ring with a real hole, so the background shows through the bow
    // of the key. The rule is set back before the solid parts are drawn.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    ShapeRound(cr, 0xf7d774, 0xb8871e, 34, 66);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    RoundBox(cr, 46, 37, 54, 100, 2);
    ShapeRound(cr, 0xf7d774, 0xb8871e, 46, 54);
    Box(cr, 43, 38, 57, 42);
    ShapeRound(cr, 0xf7d774, 0xb8871e, 43, 57);
    // The bit in one outline: two teeth reach out to x = 68, from y = 80 to 86 and from 90 to 98,
    // and between them the edge steps back to x = 62.
    Poly(cr, {54, 80, 68, 80, 68, 86, 62, 86, 62, 90, 68, 90, 68, 98, 54, 98});
    ShapeRound(cr, 0xf7d774, 0xb8871e, 54, 68);
    cairo_restore(cr);
}

void Clock(cairo_t* cr) {
    for (const double side : {-1.0, 1.0}) {
        cairo_save(cr);
        // Each bell is drawn at the top of the clock and swung 38 degrees to its side about the
        // dial's centre, so it sits squarely on the round case. The save and restore inside the
        // loop keep the second bell from inheriting the first one's turn.
        Rotated(cr, 50, 52, side * 38);
        cairo_move_to(cr, 38, 16);
        cairo_curve_to(cr, 38, 4, 62, 4, 62, 16);
        cairo_close_path(cr);
        ShapeV(cr, 0xf2f2f6, 0x9a9aa6, 6, 16);
        cairo_restore(cr);
        Line(cr, 50 + side * 24, 82, 50 + side * 30, 98, 0x3a3a42, 3);
    }
    Line(cr, 50, 14, 50, 8, 0x3a3a42, 2);
    // The case is painted over the inner ends of the bells and legs.
    Circle(cr, 50, 52, 38);
    ShapeV(cr, 0xe63946, 0x9a1a22, 14, 90);
    Circle(cr, 50, 52, 31);
    Shape(cr, 0xfffdf4);
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        // Marks are 30 degrees apart. Every third one, at 12, 3, 6 and 9, starts further in, at 23
        // instead of 27, and is thicker; all of them end at 29.
        const double r0 = i % 3 ? 27 : 23;
        Line(cr, 50 + std::cos(a) * r0, 52 + std::sin(a) * r0, 50 + std::cos(a) * 29,
             52 + std::sin(a) * 29, kInk, i % 3 ? 1.2 : 2.2);
    }
    // The thick hand is about 16 long and the thin one about 23. Their directions agree with each
    // other and show a time shortly before two o'clock.
    Line(cr, 50, 52, 50 + 14, 52 - 8, kInk, 2.6);
    Line(cr, 50, 52, 50 - 6, 52 - 22, kInk, 1.8);
    Circle(cr, 50, 52, 2.5);
    Shape(cr, 0xe63946, 0.8);
}

// Two flames, the inner one narrower and shorter, start at the hull's lower edge y = 76. The outer
// one reaches 112, below the usual foot of a motif. Flames and fins come before the hull so that
// it covers where they join.
void Rocket(cairo_t* cr) {
    cairo_move_to(cr, 42, 76);
    cairo_curve_to(cr, 38, 88, 46, 96, 50, 112);
    cairo_curve_to(cr, 54, 96, 62, 88, 58, 76);
    cairo_close_path(cr);
    Shape(cr, 0xff8a1a, 0);
    cairo_move_to(cr, 45, 76);
    cairo_curve_to(cr, 44, 84, 48, 90, 50, 100);
    cairo_curve_to(cr, 52, 90, 56, 84, 55, 76);
    cairo_close_path(cr);
    Shape(cr, 0xffe066, 0);
    for (const double side : {-1.0, 1.0}) {
        Poly(cr, {50 + side * 12, 52, 50 + side * 24, 74, 50 + side * 24, 84, 50 + side * 10, 72});
        Shape(cr, 0xd62828);
    }
    cairo_move_to(cr, 50, 2);
    cairo_curve_to(cr, 66, 16, 66, 50, 60, 76);
    cairo_line_to(cr, 40, 76);
    cairo_curve_to(cr, 34, 50, 34, 16, 50, 2);
    cairo_close_path(cr);
    ShapeRound(cr, 0xfafafa, 0xb0b4c0, 36, 64);
    // The nose cone starts from the hull's tip (50, 2) and ends in a straight edge at y = 18. It
    // is painted over the hull and has to be changed along with it.
    cairo_move_to(cr, 50, 2);
    cairo_curve_to(cr, 56, 7, 59, 12, 61, 18);
    cairo_line_to(cr, 39, 18);
    cairo_curve_to(cr, 41, 12, 44, 7, 50, 2);
    cairo_close_path(cr);
    Shape(cr, 0xd62828);
    Circle(cr, 50, 36, 8);
    Shape(cr, 0x8a8e9a, 1.2);
    Circle(cr, 50, 36, 5.5);
    ShapeV(cr, 0x9fe0ff, 0x2a7ab8, 30, 42, 0);
    Poly(cr, {48, 60, 52, 60, 52, 80, 48, 80});
    Shape(cr, 0xd62828);
}

// Built from back to front: tail, body, paws, ears, then the head over the ears' lower corners.
// The face comes last.
void Cat(cairo_t* cr) {
    cairo_move_to(cr, 64, 94);
    cairo_curve_to(cr, 92, 96, 96, 70, 86, 56);
    cairo_curve_to(cr, 84, 52, 80, 54, 82, 58);
    cairo_curve_to(cr, 90, 72, 84, 88, 62, 88);
    cairo_close_path(cr);
    Shape(cr, 0x6f7480);
    cairo_move_to(cr, 34, 98);
    cairo_curve_to(cr, 24, 80, 32, 50, 50, 48);
    cairo_curve_to(cr, 68, 50, 76, 80, 66, 98);
    cairo_close_path(cr);
    ShapeRound(cr, 0x9aa0ac, 0x5a5f6a, 26, 76);
    for (const double x : {43.0, 57.0}) {
        Ellipse(cr, x, 96, 6, 4);
        Shape(cr, 0xd8dce4);
    }
    for (const double side : {-1.0, 1.0}) {
        Poly(cr, {50 + side * 6, 18, 50 + side * 20, 6, 50 + side * 20, 28});
        Shape(cr, 0x8a909c);
        Poly(cr, {50 + side * 10, 19, 50 + side * 18, 11, 50 + side * 18, 24});
        Shape(cr, 0xf0a0b0, 0);
    }
    Ellipse(cr, 50, 34, 21, 18);
    ShapeRound(cr, 0xaab0bc, 0x6a707c, 29, 71);
    for (const double side : {-1.0, 1.0}) {
        Ellipse(cr, 50 + side * 8, 31, 4.2, 3.6);
        Shape(cr, 0x8ed06a, 0.8);
        // A narrow, tall ellipse makes the slit pupil inside the rounder iris.
        Ellipse(cr, 50 + side * 8, 31, 1.2, 3.2);
        Shape(cr, 0x111111, 0);
        for (const double dy : {-1.5, 1.5}) {
            // Two whiskers on each side that spread outwards: they start 3 apart at y = 38.5 and
            // 41.5 and end 9 apart at y = 33.5 and 42.5.
            Line(cr, 50 + side * 8, 40 + dy, 50 + side * 28, 38 + dy * 3, 0xf4f4f4, 0.6);
        }
    }
    Poly(cr, {47, 37, 53, 37, 50, 40});
    Shape(cr, 0xf08aa0, 0.6);
    for (const double side : {-1.0, 1.0}) {
        cairo_move_to(cr, 50, 40);
        // One half of the mouth, starting at the nose's lower point (50, 40); the other half is
        // its mirror image.
        cairo_curve_to(cr, 50, 43, 50 + side * 4, 44, 50 + side * 5, 42);
        SetColor(cr, kInk);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
}

void Anchor(cairo_t* cr) {
    const std::uint32_t iron = 0x3e4a5a;
    cairo_arc(cr, 50, 10, 7, 0, 2 * M_PI);
    SetColor(cr, iron);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    RoundBox(cr, 46, 16, 54, 90, 2);
    ShapeRound(cr, 0x6a7a8e, iron, 46, 54);
    RoundBox(cr, 28, 24, 72, 31, 3);
    ShapeRound(cr, 0x6a7a8e, iron, 28, 72);
    // Goes from just under 180 degrees back to just over 0, through 90, which is straight down
    // here, so this is the lower arc of the anchor. It is stroked in ink at 9 and again in iron
    // colour at 7, leaving an edge of 1 on each side. The path is built twice because a stroke
    // uses it up.
    cairo_arc_negative(cr, 50, 60, 32, M_PI * 0.95, M_PI * 0.05);
    SetColor(cr, kInk, 0.9);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    cairo_arc_negative(cr, 50, 60, 32, M_PI * 0.95, M_PI * 0.05);
    SetColor(cr, 0x5a6a7e);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    for (const double side : {-1.0, 1.0}) {
        const double x = 50 + side * 32;
        // The points sit at x = 18 and 82, where the arc ends, and cover its round caps.
        Poly(cr, {x - side * 2, 48, x + side * 8, 66, x - side * 8, 64});
        Shape(cr, 0x5a6a7e);
    }
    Circle(cr, 50, 91, 5);
    Shape(cr, 0x5a6a7e);
    // The rope is painted last, as it winds across the front of the shank.
    cairo_move_to(cr, 44, 14);
    cairo_curve_to(cr, 30, 30, 70, 40, 44, 54);
    cairo_curve_to(cr, 30, 62, 60, 70, 46, 80);
    SetColor(cr, 0xc8a26a);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
}

void Fish(cairo_t* cr) {
    cairo_save(cr);
    // The fish is drawn level, facing right, and then tilted so that its head rises. Tail and fins
    // come before the body, which hides their roots.
    Rotated(cr, 50, 50, -18);
    Poly(cr, {20, 50, 2, 34, 8, 50, 2, 66});
    Shape(cr, 0xf08a24);
    cairo_move_to(cr, 40, 34);
    cairo_curve_to(cr, 46, 20, 60, 22, 66, 34);
    cairo_close_path(cr);
    Shape(cr, 0xf08a24);
    Poly(cr, {46, 64, 56, 74, 58, 64});
    Shape(cr, 0xf08a24);
    cairo_move_to(cr, 92, 50);
    cairo_curve_to(cr, 84, 28, 40, 24, 18, 50);
    cairo_curve_to(cr, 40, 76, 84, 72, 92, 50);
    cairo_close_path(cr);
    ShapeV(cr, 0xffb347, 0xe0601a, 30, 72);
    // The body's outline is repeated as a clip, so the stripes can be tall plain boxes and still
    // end at the fish's edge. This inner save removes the clip again but keeps the tilt. Both
    // copies of the outline must stay the same.
    cairo_save(cr);
    cairo_move_to(cr, 92, 50);
    cairo_curve_to(cr, 84, 28, 40, 24, 18, 50);
    cairo_curve_to(cr, 40, 76, 84, 72, 92, 50);
    cairo_clip(cr);
    for (const double x : {40.0, 58.0}) {
        Box(cr, x, 20, x + 6, 80);
        Flat(cr, 0xfff4e0);
        Line(cr, x, 20, x, 80, kInk, 0.8);
        Line(cr, x + 6, 20, x + 6, 80, kInk, 0.8);
    }
    cairo_restore(cr);
    // The gill is an arc of about 69 degrees to either side of the right-hand direction, so it
    // bulges towards the head.
    cairo_arc(cr, 70, 50, 10, -M_PI / 2.6, M_PI / 2.6);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    Circle(cr, 80, 46, 4);
    Shape(cr, 0xffffff, 0.8);
    Circle(cr, 81, 46, 2);
    Shape(cr, 0x111111, 0);
    cairo_restore(cr);
}

void Bicycle(cairo_t* cr) {
    for (const double x : {22.0, 78.0}) {
        Circle(cr, x, 76, 20);
        SetColor(cr, 0x222228);
        cairo_set_line_width(cr, 3.2);
        cairo_stroke(cr);
        for (int i = 0; i < 8; ++i) {
            // Eight lines over half a turn, each running through the hub from rim to rim, give
            // sixteen spokes. Their length of 18 from the centre ends at the inner edge of the
            // tyre.
            const double a = i * M_PI / 8;
            Line(cr, x - std::cos(a) * 18, 76 - std::sin(a) * 18, x + std::cos(a) * 18,
                 76 + std::sin(a) * 18, 0xb8bcc8, 0.4);
        }
        Circle(cr, x, 76, 2);
        Shape(cr, 0x9a9aa6, 0.6);
    }
    const std::uint32_t frame = 0x2a8fd8;
    // The tubes share their joints: the rear hub (22, 76), the crank (48, 78), the seat joint (40,
    // 46) and the front joint (70, 46). The fork passes close to that front joint on its way to
    // the other hub at (78, 76). Moving a joint means changing every line that ends there.
    Line(cr, 22, 76, 48, 78, frame, 3);
    Line(cr, 22, 76, 40, 46, frame, 3);
    Line(cr, 40, 46, 48, 78, frame, 3);
    Line(cr, 40, 46, 70, 46, frame, 3);
    Line(cr, 70, 46, 48, 78, frame, 3);
    Line(cr, 68, 40, 78, 76, frame, 3);
    Line(cr, 40, 46, 38, 38, 0x222228, 2.2);
    RoundBox(cr, 30, 34, 46, 39, 2.5);
    Shape(cr, 0x3a2a22);
    Line(cr, 68, 40, 66, 32, 0x222228, 2.2);
    cairo_move_to(cr, 58, 32);
    cairo_curve_to(cr, 64, 28, 70, 30, 74, 34);
    SetColor(cr, 0x222228);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    Circle(cr, 48, 78, 4);
    Shape(cr, 0x9a9aa6);
    Line(cr, 48, 78, 54, 86, 0x222228, 2);
    Line(cr, 51, 86, 58, 86, 0x222228, 2.6);
}

void Teapot(cairo_t* cr) {
    for (int i = 0; i < 3; ++i) {
        // Three wisps of steam, the same curve moved 3 units to the left each time, starting a
        // little above the spout's opening.
        cairo_move_to(cr, 94 - i * 3, 30);
        cairo_curve_to(cr, 86 - i * 3, 22, 100 - i * 3, 14, 92 - i * 3, 4);
        SetColor(cr, 0xffffff, 0.6);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, 70, 64);
    cairo_curve_to(cr, 84, 62, 86, 44, 96, 36);
    cairo_line_to(cr, 98, 40);
    cairo_curve_to(cr, 92, 52, 90, 74, 72, 80);
    cairo_close_path(cr);
    ShapeRound(cr, 0x4a8ad8, 0x1f4f96, 70, 98);
    // The left half of a circle, from its bottom through the left side to its top. As with the
    // anchor's arc, a stroke of 7 in ink under one of 5 in colour gives the handle its edge.
    cairo_arc(cr, 22, 66, 13, M_PI * 0.5, M_PI * 1.5);
    SetColor(cr, kInk, 0.9);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_arc(cr, 22, 66, 13, M_PI * 0.5, M_PI * 1.5);
    SetColor(cr, 0x2f6ab8);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    Ellipse(cr, 50, 96, 24, 4);
    Shape(cr, 0x2f6ab8);
    Ellipse(cr, 48, 70, 30, 26);
    ShapeRound(cr, 0x6aa8f0, 0x1f4f96, 18, 78);
    // The band's corners lie inside the body's ellipse, so it needs no clip. A wider or higher
    // band would stick out.
    Box(cr, 20, 66, 76, 72);
    Flat(cr, 0xf6f2e6, 0.9);
    for (const double x : {30.0, 42.0, 54.0, 66.0}) {
        Circle(cr, x, 69, 2);
        Flat(cr, 0xe63946);
    }
    cairo_move_to(cr, 28, 48);
    cairo_curve_to(cr, 30, 36, 66, 36, 68, 48);
    cairo_close_path(cr);
    ShapeRound(cr, 0x6aa8f0, 0x1f4f96, 28, 68);
    Circle(cr, 48, 36, 4.5);
    Shape(cr, 0xf6f2e6);
    Ellipse(cr, 36, 58, 5, 7);
    Flat(cr, 0xffffff, 0.35);
}

void Lantern(cairo_t* cr) {
    // The glow is laid down first so that it shines around the frame without washing it out.
    Glow(cr, 50, 60, 56, 0xffd27a, 0.75);
    // The upper half of a circle, as angles from M_PI to 2 * M_PI lie above the centre here.
    cairo_arc(cr, 50, 12, 8, M_PI, 2 * M_PI);
    SetColor(cr, 0x2a2a30);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    Poly(cr, {34, 30, 50, 14, 66, 30});
    Shape(cr, 0x2f3a36);
    Box(cr, 32, 28, 68, 33);
    Shape(cr, 0x2f3a36);
    Box(cr, 36, 33, 64, 84);
    ShapeV(cr, 0xfff3b0, 0xffb84a, 33, 84);
    cairo_move_to(cr, 50, 46);
    cairo_curve_to(cr, 58, 58, 56, 70, 50, 72);
    cairo_curve_to(cr, 44, 70, 42, 58, 50, 46);
    Shape(cr, 0xff7a1a, 0);
    Ellipse(cr, 50, 66, 3, 5);
    Flat(cr, 0xffffee);
    // The bars follow the glass and the flame, so they stand in front of the light. They mark the
    // left edge, the middle and the right edge of the pane.
    for (const double x : {36.0, 50.0, 64.0})
        Line(cr, x, 33, x, 84, 0x2f3a36, 2);
    Box(cr, 30, 84, 70, 92);
    Shape(cr, 0x2f3a36);
    Poly(cr, {34, 92, 66, 92, 62, 100, 38, 100});
    Shape(cr, 0x2f3a36);
}

void Mushroom(cairo_t* cr) {
    for (int i = 0; i < 6; ++i) {
        const double x = 14 + i * 14;
        // Tufts of grass whose tips alternate between y = 86 and 90. Writing 86.0 keeps the sum a
        // double, since a run-time int inside braces would be a narrowing conversion.
        Poly(cr, {x - 4, 100, x, 86.0 + (i % 2) * 4, x + 4, 100});
        Shape(cr, 0x4f9a3a, 0.6);
    }
    cairo_move_to(cr, 38, 96);
    cairo_curve_to(cr, 42, 80, 40, 60, 42, 42);
    cairo_line_to(cr, 58, 42);
    cairo_curve_to(cr, 60, 60, 58, 80, 62, 96);
    cairo_curve_to(cr, 54, 100, 46, 100, 38, 96);
    cairo_close_path(cr);
    ShapeRound(cr, 0xfaf4e2, 0xcfc4a6, 38, 62);
    Ellipse(cr, 50, 58, 12, 3.5);
    Shape(cr, 0xf4ecd6, 0.8);
    // The cap is painted over the upper end of the stem, and the spots then over the cap.
    cairo_move_to(cr, 8, 46);
    cairo_curve_to(cr, 8, 4, 92, 4, 92, 46);
    cairo_curve_to(cr, 70, 52, 30, 52, 8, 46);
    cairo_close_path(cr);
    ShapeV(cr, 0xf0453a, 0xb01e1e, 10, 50);
    const double spots[][3] = {{30, 24, 5}, {52, 16, 6}, {70, 28, 5}, {20, 38, 3.5},
                               {44, 36, 4}, {82, 40, 3}, {62, 42, 3}};
    for (const auto& s : spots) {
        // The three numbers of a spot are centre x, centre y and half-width. The height is 0.8 of
        // the width, so a spot of 5 is 4 high from its centre and looks a little flattened.
        Ellipse(cr, s[0], s[1], s[2], s[2] * 0.8);
        Shape(cr, 0xfffdf6, 0.6);
    }
}

void Snowman(cairo_t* cr) {
    // Three balls from the bottom up, each overlapping the one below: they span y = 56 to 100, 31
    // to 63 and 13 to 35. The shading is fitted to each ball by its own top and bottom.
    for (const auto& [y, r] : {std::pair{78.0, 22.0}, {47.0, 16.0}, {24.0, 11.0}}) {
        Circle(cr, 50, y, r);
        ShapeV(cr, 0xffffff, 0xc8d6e6, y - r, y + r);
    }
    for (const double side : {-1.0, 1.0}) {
        Line(cr, 50 + side * 14, 44, 50 + side * 34, 30, 0x5a3a22, 2);
        Line(cr, 50 + side * 28, 34, 50 + side * 32, 26, 0x5a3a22, 1.4);
        Circle(cr, 50 + side * 4.5, 21, 1.8);
        Shape(cr, 0x111111, 0);
    }
    Poly(cr, {50, 24, 64, 27, 50, 28});
    Shape(cr, 0xf57c1f, 0.8);
    for (const double y : {44.0, 52.0, 72.0, 82.0}) {
        Circle(cr, 50, y, 2);
        Shape(cr, 0x111111, 0);
    }
    // The scarf covers the neck, where head and middle ball overlap, and its hanging end follows
    // as a separate shape.
    RoundBox(cr, 38, 32, 62, 37, 2.5);
    Shape(cr, 0xd62828);
    Poly(cr, {55, 35, 62, 35, 64, 48, 57, 48});
    Shape(cr, 0xd62828);
    Box(cr, 36, 12, 64, 15);
    Shape(cr, 0x1e1e24);
    Box(cr, 41, -2, 59, 13);
    Shape(cr, 0x1e1e24);
    Box(cr, 41, 9, 59, 12);
    Flat(cr, 0xd62828);
}

void Pine(cairo_t* cr) {
    Box(cr, 45, 84, 55, 100);
    Shape(cr, 0x6b4226);
    for (int i = 0; i < 4; ++i) {
        // Each tier is 32 high and starts 18 below the last, so it overlaps the tier above by 14.
        // The half-width grows from 18 to 45. Going from top to bottom puts every lower tier in
        // front of the one above it, and the last one hides the top of the trunk.
        const double top = 2 + i * 18, w = 18 + i * 9, base = 34 + i * 18;
        cairo_move_to(cr, 50, top);
        cairo_line_to(cr, 50 + w, base);
        cairo_curve_to(cr, 50 + w * 0.5, base - 4, 50 - w * 0.5, base - 4, 50 - w, base);
        cairo_close_path(cr);
        ShapeRound(cr, 0x3e8e4a, 0x1c5a2c, 50 - w, 50 + w);
    }
}

void Apple(cairo_t* cr) {
    cairo_move_to(cr, 50, 30);
    cairo_curve_to(cr, 30, 18, 6, 30, 10, 60);
    cairo_curve_to(cr, 14, 88, 38, 102, 50, 94);
    cairo_curve_to(cr, 62, 102, 86, 88, 90, 60);
    cairo_curve_to(cr, 94, 30, 70, 18, 50, 30);
    cairo_close_path(cr);
    // The inner circle of the gradient lies up and to the left of the outer one, which puts the
    // bright spot off centre and makes the apple look round. The colour stops are fractions from 0
    // to 1 here, as Cairo takes them directly.
    cairo_pattern_t* p = cairo_pattern_create_radial(36, 46, 4, 50, 60, 50);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.55, 0.5);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.86, 0.12, 0.14);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.5, 0.04, 0.06);
    cairo_set_source(cr, p);
    // The path is kept so that the same outline can be stroked below.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, kInk, 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_move_to(cr, 50, 32);
    cairo_curve_to(cr, 50, 22, 52, 14, 56, 8);
    SetColor(cr, 0x5a3a22);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, 54, 16);
    cairo_curve_to(cr, 62, 4, 76, 6, 82, 12);
    cairo_curve_to(cr, 74, 22, 62, 22, 54, 16);
    ShapeV(cr, 0x7acb4a, 0x3a8a2a, 6, 22);
    Ellipse(cr, 30, 50, 5, 9);
    Flat(cr, 0xffffff, 0.4);
}

void Bell(cairo_t* cr) {
    for (const double x : {10.0, 90.0}) {
        Box(cr, x - 3, 6, x + 3, 100);
        ShapeRound(cr, 0x9a6a3a, 0x5a3a1e, x - 3, x + 3);
    }
    Box(cr, 4, 4, 96, 12);
    ShapeV(cr, 0x9a6a3a, 0x5a3a1e, 4, 12);
    Line(cr, 50, 12, 50, 20, 0x3a3a3a, 3);
    // The clapper goes in before the bell, so only the part below the rim is seen.
    Circle(cr, 50, 86, 6);
    Shape(cr, 0x6a4a1a);
    cairo_move_to(cr, 36, 26);
    cairo_curve_to(cr, 36, 14, 64, 14, 64, 26);
    cairo_curve_to(cr, 64, 50, 70, 70, 82, 80);
    cairo_curve_to(cr, 70, 86, 30, 86, 18, 80);
    cairo_curve_to(cr, 30, 70, 36, 50, 36, 26);
    cairo_close_path(cr);
    ShapeRound(cr, 0xf7d774, 0xa8741a, 18, 82);
    cairo_move_to(cr, 22, 74);
    cairo_curve_to(cr, 36, 78, 64, 78, 78, 74);
    SetColor(cr, 0x8a5a10);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
}

void Crown(cairo_t* cr) {
    RoundBox(cr, 6, 80, 94, 100, 8);
    ShapeV(cr, 0xc8283a, 0x7a1420, 80, 100);
    for (const double x : {10.0, 90.0}) {
        Circle(cr, x, 96, 3);
        Shape(cr, 0xf7d774, 0.6);
    }
    // Three points with the middle one highest. The pearls further down sit 2 above these tips, so
    // both lists of coordinates belong together.
    cairo_move_to(cr, 18, 80);
    cairo_line_to(cr, 14, 34);
    cairo_line_to(cr, 32, 56);
    cairo_line_to(cr, 50, 24);
    cairo_line_to(cr, 68, 56);
    cairo_line_to(cr, 86, 34);
    cairo_line_to(cr, 82, 80);
    cairo_close_path(cr);
    ShapeV(cr, 0xfff0a0, 0xd89a1e, 24, 80);
    Box(cr, 17, 66, 83, 80);
    ShapeV(cr, 0xf7d774, 0xc0821a, 66, 80);
    for (const auto& [x, y] : {std::pair{14.0, 32.0}, {50.0, 22.0}, {86.0, 32.0}}) {
        Circle(cr, x, y, 4.5);
        Shape(cr, 0xfffdf6);
    }
    const std::uint32_t gems[] = {0x2a6fdb, 0xe63946, 0x3bb273};
    for (int i = 0; i < 3; ++i) {
        // The gems stand at x = 30, 50 and 70, at half the height of the band that runs from y =
        // 66 to 80.
        Ellipse(cr, 30 + i * 20, 73, 4.5, 3.5);
        Shape(cr, gems[i], 0.8);
    }
}

void Butterfly(cairo_t* cr) {
    for (const double side : {-1.0, 1.0}) {
        // Both wings of one side share the middle line x = 50, and side mirrors every other x
        // value. The lower wing follows the upper one and overlaps it near the body.
        cairo_move_to(cr, 50, 44);
        cairo_curve_to(cr, 50 + side * 30, 0, 50 + side * 52, 10, 50 + side * 44, 40);
        cairo_curve_to(cr, 50 + side * 40, 52, 50 + side * 20, 54, 50, 50);
        cairo_close_path(cr);
        ShapeV(cr, 0x3a8ae8, 0x1a4aa8, 10, 54);
        cairo_move_to(cr, 50, 52);
        cairo_curve_to(cr, 50 + side * 36, 54, 50 + side * 40, 80, 50 + side * 22, 86);
        cairo_curve_to(cr, 50 + side * 10, 88, 50 + side * 4, 70, 50, 56);
        cairo_close_path(cr);
        ShapeV(cr, 0xf7a03a, 0xd8601a, 52, 88);
        Circle(cr, 50 + side * 32, 28, 6);
        Shape(cr, 0xfffdf6, 0.8);
        Circle(cr, 50 + side * 22, 70, 4);
        Shape(cr, 0xfffdf6, 0.8);
        cairo_move_to(cr, 50, 34);
        cairo_curve_to(cr, 50 + side * 4, 20, 50 + side * 10, 14, 50 + side * 14, 12);
        SetColor(cr, kInk);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        Circle(cr, 50 + side * 14, 12, 2);
        Shape(cr, kInk, 0);
    }
    // The body comes last to cover the seam where the wings of both sides meet.
    Ellipse(cr, 50, 56, 3.5, 24);
    Shape(cr, 0x2a2230);
}

void Locomotive(cairo_t* cr) {
    for (int i = 0; i < 5; ++i) {
        // Smoke drifts back to the left, rises and swells: the first puff is at (70, 14) with
        // radius 8, the fifth at (14, -10) with radius 18. The chimney is painted afterwards and
        // hides the lower part of the first puff.
        Circle(cr, 70 - i * 14, 14 - i * 6, 8 + i * 2.5);
        Shape(cr, 0xe8e8ee, 0);
    }
    Line(cr, -400, 97, 500, 97, 0x5a5560, 2);
    Box(cr, 66, 22, 78, 44);
    Shape(cr, 0x222228);
    Poly(cr, {62, 22, 82, 22, 78, 28, 66, 28});
    Shape(cr, 0x222228);
    RoundBox(cr, 30, 40, 92, 76, 10);
    ShapeV(cr, 0x3a3a44, 0x15151a, 40, 76);
    for (const double x : {46.0, 60.0})
        Line(cr, x, 41, x, 75, 0xd8a23a, 1.6);
    Circle(cr, 92, 58, 5);
    Shape(cr, 0xfff3b0);
    Box(cr, 6, 26, 36, 80);
    ShapeV(cr, 0xc8283a, 0x8a1420, 26, 80);
    Box(cr, 2, 22, 40, 28);
    Shape(cr, 0x222228);
    Box(cr, 12, 34, 30, 50);
    Shape(cr, 0xffe8a0);
    Poly(cr, {92, 76, 104, 94, 86, 94});
    Shape(cr, 0xc8283a);
    Box(cr, 4, 76, 96, 82);
    Shape(cr, 0x222228);
    for (const auto& [x, r] : {std::pair{20.0, 13.0}, {50.0, 13.0}, {80.0, 8.0}}) {
        // Placing the centre at 97 - r makes wheels of both sizes stand on the rail at y = 97. The
        // large ones, with radius 13, have their centre at 84 and the small one at 89.
        Circle(cr, x, 97 - r, r);
        Shape(cr, 0xc8283a);
        for (int i = 0; i < 4; ++i) {
            const double a = i * M_PI / 4;
            Line(cr, x - std::cos(a) * r, 97 - r - std::sin(a) * r, x + std::cos(a) * r,
                 97 - r + std::sin(a) * r, 0x5a1010, 0.8);
        }
        Circle(cr, x, 97 - r, 2.5);
        Shape(cr, 0xd8a23a, 0.6);
    }
    // The rod joins the centres of the two large wheels, so its height of 84 depends on their
    // radius. It is drawn last, in front of the spokes.
    Line(cr, 20, 84, 50, 84, 0xb8bcc8, 2.4);
}

void Guitar(cairo_t* cr) {
    cairo_save(cr);
    // As with the violin, the guitar is described upright and leaned as one piece. The headstock
    // starts at y = -10, above the usual space.
    Rotated(cr, 50, 60, -18);
    cairo_move_to(cr, 50, 40);
    cairo_curve_to(cr, 30, 38, 30, 56, 36, 62);
    cairo_curve_to(cr, 20, 70, 22, 100, 50, 100);
    cairo_curve_to(cr, 78, 100, 80, 70, 64, 62);
    cairo_curve_to(cr, 70, 56, 70, 38, 50, 40);
    cairo_close_path(cr);
    ShapeRound(cr, 0xf4c26a, 0xb8782a, 22, 78);
    Circle(cr, 50, 66, 8.5);
    Shape(cr, 0x5a3a1a, 0);
    Circle(cr, 50, 66, 6.5);
    Shape(cr, 0x1c120a, 0);
    // The neck ends in the middle of the sound hole and is painted over it; frets and strings then
    // lie on the neck.
    Box(cr, 47, 2, 53, 66);
    Shape(cr, 0x5a3218);
    for (double y = 8; y < 60; y += 6)
        Line(cr, 47, y, 53, y, 0xd8d8d8, 0.5);
    RoundBox(cr, 44, -10, 56, 4, 2);
    Shape(cr, 0x3a2210);
    for (const double y : {-6.0, -1.0}) {
        for (const double x : {42.0, 58.0}) {
            Circle(cr, x, y, 1.6);
            Shape(cr, 0xe8e8e8, 0.5);
        }
    }
    Box(cr, 42, 84, 58, 87);
    Shape(cr, 0x3a2210);
    // Four strings spaced 1.3 or 1.4 apart within the neck's width of 47 to 53, from the headstock
    // to the bridge at y = 84 to 87.
    for (const double x : {48.0, 49.3, 50.6, 52.0})
        Line(cr, x, -6, x, 85, 0xf4f4f4, 0.35);
    cairo_restore(cr);
}

void Penguin(cairo_t* cr) {
    for (const double side : {-1.0, 1.0}) {
        Ellipse(cr, 50 + side * 9, 97, 8, 3.5);
        Shape(cr, 0xf5a31a);
        cairo_save(cr);
        // Each flipper turns about its shoulder, and multiplying by side makes the lower ends
        // swing outwards on both sides. The body comes after the loop and covers their inner
        // edges.
        Rotated(cr, 50 + side * 22, 44, side * -16);
        Ellipse(cr, 50 + side * 24, 62, 6, 22);
        Shape(cr, 0x1c1c24);
        cairo_restore(cr);
    }
    Ellipse(cr, 50, 60, 23, 37);
    ShapeRound(cr, 0x3a3a48, 0x101016, 27, 73);
    Ellipse(cr, 50, 66, 16, 28);
    ShapeV(cr, 0xffffff, 0xd8dce6, 40, 94, 0.8);
    Ellipse(cr, 50, 28, 17, 15);
    ShapeRound(cr, 0x3a3a48, 0x101016, 33, 67);
    for (const double side : {-1.0, 1.0}) {
        Ellipse(cr, 50 + side * 7, 28, 5, 6);
        Shape(cr, 0xffffff, 0);
        Circle(cr, 50 + side * 6, 28, 2.2);
        Shape(cr, 0x111111, 0);
        Ellipse(cr, 50 + side * 12, 40, 4, 3);
        Flat(cr, 0xf5c21a, 0.9);
    }
    Poly(cr, {44, 34, 56, 34, 50, 42});
    Shape(cr, 0xf5a31a);
}

void Candle(cairo_t* cr) {
    Glow(cr, 50, 22, 40, 0xffd27a, 0.8);
    Ellipse(cr, 50, 94, 30, 6);
    ShapeV(cr, 0xe8c26a, 0xa8781a, 88, 100);
    // The right half of a small circle makes the finger loop beside the dish.
    cairo_arc(cr, 84, 92, 6, -M_PI / 2, M_PI / 2);
    SetColor(cr, 0xa8781a);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    Box(cr, 38, 38, 62, 92);
    ShapeRound(cr, 0xfaf2e0, 0xcfc0a0, 38, 62);
    // Melted wax laid over the top of the candle: straight along the upper edge, then back from
    // right to left in uneven drips down to about y = 58.
    cairo_move_to(cr, 38, 38);
    cairo_line_to(cr, 62, 38);
    cairo_line_to(cr, 62, 52);
    cairo_curve_to(cr, 60, 56, 58, 56, 58, 50);
    cairo_curve_to(cr, 56, 44, 50, 46, 48, 52);
    cairo_curve_to(cr, 46, 60, 42, 60, 42, 50);
    cairo_curve_to(cr, 40, 46, 38, 48, 38, 50);
    cairo_close_path(cr);
    Shape(cr, 0xffffff, 0.8);
    Line(cr, 50, 38, 50, 32, 0x222222, 1.2);
    // The flame closes on itself at (50, 6) and ends at y = 33, just over the wick's tip at 32. A
    // small patch near its foot is tinted last.
    cairo_move_to(cr, 50, 6);
    cairo_curve_to(cr, 58, 18, 58, 30, 50, 33);
    cairo_curve_to(cr, 42, 30, 42, 18, 50, 6);
    ShapeV(cr, 0xfff8d0, 0xff9a1a, 6, 33, 0);
    Ellipse(cr, 50, 28, 2.5, 4);
    Flat(cr, 0x6aa0ff, 0.7);
}

void Palm(cairo_t* cr) {
    Ellipse(cr, 50, 100, 40, 7);
    Shape(cr, 0xe8cf8a, 0);
    for (int i = 0; i < 9; ++i) {
        // The trunk is made of nine pieces, with t going from 0 at the ground to 1 at the top.
        // Dividing by 9.0 keeps the fraction, which whole numbers would lose.
        const double t = i / 9.0, t1 = (i + 1) / 9.0;
        // The trunk bends more the higher it gets: x is 44 at the foot, 49 halfway up and 64 at
        // the top.
        auto x = [](double t) { return 44 + 20 * t * t; };
        const double y0 = 100 - t * 78, y1 = 100 - t1 * 78;
        // A piece narrows from half-width 5 to 4.5 and the next begins at 5 again, which leaves
        // small steps like rings of bark.
        Poly(cr, {x(t) - 5, y0, x(t) + 5, y0, x(t1) + 4.5, y1, x(t1) - 4.5, y1});
        ShapeRound(cr, 0xb07a44, 0x6b4226, x(t) - 5, x(t) + 5, 0.8);
    }
    // The crown's centre is exactly where the trunk ends, x = 44 + 20 and y = 100 - 78. The two
    // have to be changed together.
    const double cx = 64, cy = 22;
    for (int i = 0; i < 7; ++i) {
        // Seven fronds spread from nearly straight left, over the top, to about 21 degrees below
        // the right-hand side.
        const double a = -M_PI * 0.95 + i * M_PI * 1.1 / 6 - 0.1;
        // The tip lies 20 lower than its angle alone would put it, so the fronds droop, while the
        // bend point on the next line is raised by 8. The first frond ends near (20, 40), the last
        // near (105, 51).
        const double ex = cx + std::cos(a) * 44, ey = cy + std::sin(a) * 26 + 20;
        const double mx = cx + std::cos(a) * 24, my = cy + std::sin(a) * 24 - 8;
        cairo_move_to(cr, cx, cy);
        cairo_curve_to(cr, mx - 6, my - 6, ex, ey - 8, ex, ey);
        cairo_curve_to(cr, ex - 4, ey - 2, mx + 6, my + 8, cx, cy);
        cairo_close_path(cr);
        ShapeV(cr, 0x4caf50, 0x1f6e2c, cy - 20, cy + 40);
    }
    for (const double dx : {-4.0, 3.0, 0.0}) {
        // Two coconuts side by side and a third, drawn last, 4 lower in front of them. The
        // comparison with 0 is exact because the value comes straight from the list.
        Circle(cr, cx + dx, cy + 5 + (dx == 0 ? 4 : 0), 4);
        Shape(cr, 0x6b4226, 0.8);
    }
}

}  // namespace

// Motifs not named here count as standing on the ground. A new motif that flies or floats has to
// be added by hand, as the default hides its absence from the compiler.
Place PlaceOf(Motif motif) {
    switch (motif) {
        case Motif::Comet:
        case Motif::Kite:
        case Motif::Umbrella:
        case Motif::Balloon:
        case Motif::Key:
        case Motif::Rocket:
        case Motif::Butterfly:
            return Place::Air;
        case Motif::Submarine:
        case Motif::Whale:
        case Motif::Sailboat:
        case Motif::Fish:
            return Place::Water;
        default:
            return Place::Ground;
    }
}

// The save and restore keep a motif's clips, turns, line widths and colours from reaching the
// caller. Round line ends are set here once for all motifs. The enumerators are written with
// Motif:: because their bare names are the drawing functions in this file. There is no default, so
// a compiler that checks enum switches can report a motif without a picture; a value outside the
// enum draws nothing.
void DrawMotif(cairo_t* cr, Motif motif) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    switch (motif) {
        case Motif::Lighthouse:
            Lighthouse(cr);
            break;
        case Motif::Comet:
            Comet(cr);
            break;
        case Motif::Tram:
            Tram(cr);
            break;
        case Motif::Owl:
            Owl(cr);
            break;
        case Motif::Kite:
            Kite(cr);
            break;
        case Motif::Volcano:
            Volcano(cr);
            break;
        case Motif::Submarine:
            Submarine(cr);
            break;
        case Motif::Violin:
            Violin(cr);
            break;
        case Motif::Whale:
            Whale(cr);
            break;
        case Motif::Fox:
            Fox(cr);
            break;
        case Motif::Umbrella:
            Umbrella(cr);
            break;
        case Motif::Balloon:
            Balloon(cr);
            break;
        case Motif::Sailboat:
            Sailboat(cr);
            break;
        case Motif::Windmill:
            Windmill(cr);
            break;
        case Motif::Cactus:
            Cactus(cr);
            break;
        case Motif::Key:
            Key(cr);
            break;
        case Motif::Clock:
            Clock(cr);
            break;
        case Motif::Rocket:
            Rocket(cr);
            break;
        case Motif::Cat:
            Cat(cr);
            break;
        case Motif::Anchor:
            Anchor(cr);
            break;
        case Motif::Fish:
            Fish(cr);
            break;
        case Motif::Bicycle:
            Bicycle(cr);
            break;
        case Motif::Teapot:
            Teapot(cr);
            break;
        case Motif::Lantern:
            Lantern(cr);
            break;
        case Motif::Mushroom:
            Mushroom(cr);
            break;
        case Motif::Snowman:
            Snowman(cr);
            break;
        case Motif::Pine:
            Pine(cr);
            break;
        case Motif::Apple:
            Apple(cr);
            break;
        case Motif::Bell:
            Bell(cr);
            break;
        case Motif::Crown:
            Crown(cr);
            break;
        case Motif::Butterfly:
            Butterfly(cr);
            break;
        case Motif::Locomotive:
            Locomotive(cr);
            break;
        case Motif::Guitar:
            Guitar(cr);
            break;
        case Motif::Penguin:
            Penguin(cr);
            break;
        case Motif::Candle:
            Candle(cr);
            break;
        case Motif::Palm:
            Palm(cr);
            break;
    }
    cairo_restore(cr);
}

}  // namespace catalogue
