/*
 * Paints a film's still frames and its poster with cairo, from its mood, its motifs and a random
 * seed made from its number. Both entry points work from back to front: sky, land or sea, motifs,
 * weather in front, then a tint and a dark rim, so each step covers or colours what came before.
 * The mood is looked up once as a Look, which the painting steps share. One Dice is passed by
 * reference through them, so adding, removing or reordering a draw shifts all the random choices
 * that follow it. Frames get their layout from Compose, while the poster uses fixed places and
 * adds the title last.
 */
#include "Artwork.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "Motifs.h"

namespace catalogue {

using namespace paint;

namespace {

enum class Weather { Clear, Stars, Snow, Rain, Leaves, Sparkles, Clouds, Mist };

// The light of a mood: sky, land and sea colours, the sun (if it shows) and the weather.
struct Look {
    std::uint32_t skyTop, skyBottom, ground, groundFar, water, light;
    std::uint32_t sun;  // 0: no sun in the sky
    // Measured in eighths of the horizon's height. A value above 1.1 also makes Sky set the sun
    // low on the horizon instead of high up.
    double sunSize;
    Weather weather;
};

// The mood's enum value is the row index. The static_assert ties the row count to Dawn, so Dawn
// must stay the last mood, and a mood added before it fails to build until it has a row. It checks
// the count only, so the order of the rows has to be kept by hand.
Look LookOf(Mood mood) {
    using W = Weather;
    // clang-format off
    // In the order of Mood: sky top, sky foot, ground, far land, water, light, sun, its size,
    // weather.
    static const Look kLooks[] = {
    {0x5a2a4a, 0xffb347, 0x5a3418, 0x8a4a28, 0xc8763a, 0xffa040, 0xffd27a, 1.3, W::Clear},
    {0x03061a, 0x1c2a5a, 0x0e1430, 0x18224a, 0x101c44, 0x5070d0,        0,   0, W::Stars},
    {0x8ab8e0, 0xeef6ff, 0xf4f8ff, 0xcfe0f0, 0x8ab4d8, 0xd0e8ff, 0xffffff, 0.7, W::Snow},
    {0x3a0a14, 0xe0402a, 0x3a1014, 0x6a1a20, 0x8a2a2a, 0xff4040, 0xff7a5a, 1.6, W::Clear},
    {0x1a6a5a, 0xa8e6b0, 0x2f8a3a, 0x4aa85a, 0x2a8a7a, 0x40c080, 0xfff8c0, 0.8, W::Sparkles},
    {0x5a6470, 0xd8dde4, 0x6a7078, 0x9aa2ac, 0x8a96a4, 0xc0c8d0, 0xf0f4f8, 0.9, W::Mist},
    {0x4a9ae0, 0xffe48a, 0xd8a23a, 0xc08a3a, 0x4a8ac8, 0xffd040, 0xfff2a0, 1.0, W::Clear},
    {0x4a2a7a, 0xe8a8d8, 0x6a4a8a, 0x9a6ab0, 0x7a5aa8, 0xc080e0, 0xffe0f0, 0.8, W::Sparkles},
    {0x1a2228, 0x5a6a6a, 0x2a3a30, 0x3a4a44, 0x2a3a44, 0x607080,        0,   0, W::Rain},
    {0x1a7ad8, 0xa8e0ff, 0x6ac06a, 0x8ad08a, 0x1a8ad8, 0x60b0ff, 0xffffe0, 0.8, W::Clouds},
    {0x6a7a8a, 0xf0c080, 0x8a4a1a, 0xb0642a, 0x6a7a8a, 0xe08030, 0xffd08a, 1.0, W::Leaves},
    {0x2a4a8a, 0xffb0a0, 0x3a3a5a, 0x6a5a7a, 0x7a8ab8, 0xffa0a0, 0xfff0c0, 1.2, W::Clear},
    };
    // clang-format on
    static_assert(std::size(kLooks) == static_cast<std::size_t>(Mood::Dawn) + 1);
    return kLooks[static_cast<int>(mood)];
}

// A single water motif is enough to turn the whole scene into sea, even when the film's other
// motif belongs on the ground.
bool AtSea(const Film& film) {
    for (const Motif m : film.motifs) {
        if (PlaceOf(m) == Place::Water)
            return true;
    }
    return false;
}

void Sky(cairo_t* cr, const Look& look, double w, double horizon, double sunX, Dice& dice) {
    // Twice the horizon reaches below the bottom edge, because every horizon used here is at least
    // 0.58 of the height. The whole surface therefore has paint on it before the land is drawn.
    Box(cr, 0, 0, w, 2 * horizon);
    FillGradient(cr, 0, 0, 0, horizon, {{0, look.skyTop}, {1, look.skyBottom}});
    const double unit = horizon / 8;
    if (look.weather == Weather::Stars) {
        for (int i = 0; i < 160; ++i) {
            Circle(cr, dice.Range(0, w), dice.Range(0, horizon * 0.95), dice.Range(0.6, 2.2));
            Flat(cr, 0xffffff, dice.Range(0.4, 1));
        }
        // The starry look has no sun, so this glow takes its place at sunX.
        Glow(cr, sunX, horizon * 0.55, horizon * 0.9, 0x5a78d8, 0.45);
    }
    if (look.weather == Weather::Rain) {
        for (int i = 0; i < 5; ++i) {
            // Starting as far left as -100 lets a bank of cloud enter from beyond the edge. Its
            // four circles stand 1.2 units apart with a radius of 1.4, so they merge into one
            // mass.
            const double x = dice.Range(-100, w), y = dice.Range(0, horizon * 0.3);
            for (int j = 0; j < 4; ++j) {
                Circle(cr, x + j * unit * 1.2, y + std::sin(j * 2.0) * unit * 0.3, unit * 1.4);
                Flat(cr, 0x1a2024, 0.6);
            }
        }
        const double x = dice.Range(w * 0.1, w * 0.9);
        // The corners run down one side of the bolt to its tip at 0.55 of the horizon, then back
        // up the other side.
        Poly(cr,
             {x, 0, x + unit * 0.5, horizon * 0.25, x + unit * 0.1, horizon * 0.27, x + unit * 0.7,
              horizon * 0.55, x - unit * 0.1, horizon * 0.22, x + unit * 0.3, horizon * 0.2});
        Flat(cr, 0xf8f4c8, 0.9);
    }
    if (look.sun) {
        const double r = unit * look.sunSize;
        // A big sun has its centre 0.6 of a radius above the horizon, so its lowest part hangs
        // below the line and Land covers it. With the horizon at 489.6 and size 1.3, the radius is
        // about 80 and the centre about 48 above the line.
        const double y = look.sunSize > 1.1 ? horizon - r * 0.6 : horizon * 0.3;
        Glow(cr, sunX, y, r * 4, look.sun, 0.55);
        Circle(cr, sunX, y, r);
        Flat(cr, look.sun, 0.95);
    }
    // Clouds come after the sun so that they can pass in front of it. Odd puffs are larger and sit
    // higher, which gives each cloud a bumpy top.
    if (look.weather == Weather::Clouds) {
        for (int i = 0; i < 4; ++i) {
            const double x = dice.Range(0, w), y = dice.Range(horizon * 0.1, horizon * 0.5);
            for (int j = 0; j < 4; ++j) {
                Circle(cr, x + j * unit * 0.7, y - (j % 2) * unit * 0.4,
                       unit * (0.6 + (j % 2) * 0.2));
                Flat(cr, 0xffffff, 0.85);
            }
        }
    }
}

void Land(cairo_t* cr, const Look& look, double w, double h, double horizon, bool sea, Dice& dice) {
    if (sea) {
        Box(cr, 0, horizon, w, h);
        FillGradient(cr, 0, horizon, 0, h,
                     {{0, Mix(look.water, 0xffffff, 0.1)}, {1, Mix(look.water, 0x000000, 0.45)}});
        for (int i = 0; i < 40; ++i) {
            // The power crowds the ripples towards the horizon: a draw of 0.5 becomes about 0.33
            // of the way down. Length and thickness grow with the distance below it, so a ripple
            // 80 pixels down is 42 long, and the water seems to recede.
            const double y = horizon + std::pow(dice.Range(0, 1), 1.6) * (h - horizon);
            const double x = dice.Range(0, w), len = 10 + (y - horizon) * 0.4;
            Line(cr, x, y, x + len, y, Mix(look.water, 0xffffff, 0.45), 1 + (y - horizon) / 80);
        }
        return;
    }
    // Far hills, then the near ground.
    cairo_move_to(cr, 0, horizon);
    // The ridge must end exactly at the right edge. Both picture widths divide evenly (1280 / 8 =
    // 160, 600 / 8 = 75), so x reaches w without rounding error and the loop sets nine points.
    for (double x = 0; x <= w; x += w / 8) {
        cairo_line_to(cr, x, horizon - dice.Range(0.02, 0.09) * h);
    }
    // The hills continue a little below the horizon because the near ground's top edge dips under
    // it on the right. Without this overlap a strip of sky would show between them.
    cairo_line_to(cr, w, horizon + 0.04 * h);
    cairo_line_to(cr, 0, horizon + 0.04 * h);
    cairo_close_path(cr);
    ShapeV(cr, look.groundFar, Mix(look.groundFar, look.ground, 0.6), horizon - 0.1 * h, horizon,
           0);
    cairo_move_to(cr, 0, horizon);
    cairo_curve_to(cr, w * 0.3, horizon - 0.02 * h, w * 0.7, horizon + 0.02 * h, w, horizon);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    ShapeV(cr, look.ground, Mix(look.ground, 0x000000, 0.35), horizon, h, 0);
}

// Runs after the motifs, so this weather falls in front of them and over the whole picture. Clear,
// Stars and Clouds fall to the default, since whatever they need is already in the sky.
void Weathering(cairo_t* cr, const Look& look, double w, double h, Dice& dice) {
    switch (look.weather) {
        case Weather::Snow:
            for (int i = 0; i < 140; ++i) {
                Circle(cr, dice.Range(0, w), dice.Range(0, h), dice.Range(1.5, 4.5));
                Flat(cr, 0xffffff, dice.Range(0.5, 0.95));
            }
            break;
        case Weather::Rain:
            for (int i = 0; i < 220; ++i) {
                const double x = dice.Range(0, w), y = dice.Range(0, h), len = dice.Range(14, 30);
                cairo_move_to(cr, x, y);
                // Each streak leans left by a quarter of its fall: one of length 20 ends 5 pixels
                // to the left and 20 down.
                cairo_line_to(cr, x - len * 0.25, y + len);
                SetColor(cr, 0xc8d8e8, 0.35);
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
            }
            break;
        case Weather::Leaves:
            for (int i = 0; i < 60; ++i) {
                const double x = dice.Range(0, w), y = dice.Range(0, h), r = dice.Range(7, 14);
                // Saving and restoring around each leaf keeps its shift and turn from adding to
                // those of the next.
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_rotate(cr, dice.Range(0, 6.28));
                Ellipse(cr, 0, 0, r, r * 0.5);
                Flat(cr, i % 3 ? 0xd8601a : 0xb8281a, 0.9);
                cairo_restore(cr);
            }
            break;
        case Weather::Sparkles:
            for (int i = 0; i < 50; ++i) {
                Glow(cr, dice.Range(0, w), dice.Range(0, h), dice.Range(4, 10), 0xfffbe0, 0.8);
            }
            break;
        case Weather::Mist:
            for (int i = 0; i < 3; ++i) {
                // The bands centre on 0.55, 0.70 and 0.85 of the height. Each is a tenth of the
                // height tall and fades to nothing at both edges, so no hard line shows.
                const double y = h * (0.55 + i * 0.15);
                Box(cr, 0, y - h * 0.05, w, y + h * 0.05);
                FillGradient(cr, 0, y - h * 0.05, 0, y + h * 0.05,
                             {{0, 0xe6ebf2, 0}, {0.5, 0xe6ebf2, 0.35}, {1, 0xe6ebf2, 0}});
            }
            break;
        default:
            break;
    }
}

// One motif placed in the picture: its box is `size` pixels square, centred on x, its base at
// `base`.
struct Placement {
    Motif motif;
    double x, base, size;
    bool mirrored;
    double tilt;  // degrees
};

// Motifs are drawn in a box 100 units square whose bottom centre, (50, 100), lands on (x, base).
// At size 200 the scale is 2, so an upright box reaches from base - 200 to base. Mirroring flips
// about that centre line, and tilt turns about the base point, not the middle of the motif.
void Put(cairo_t* cr, const Placement& p, bool island, double shadow, std::uint32_t shade) {
    cairo_save(cr);
    cairo_translate(cr, p.x, p.base);
    cairo_rotate(cr, p.tilt * M_PI / 180);
    const double s = p.size / 100;
    cairo_scale(cr, p.mirrored ? -s : s, s);
    cairo_translate(cr, -50, -100);
    // The motif and its rock are drawn on a separate transparent layer first. Its coverage can
    // then serve as the mask for the shade below, which darkens the motif's own shape and nothing
    // around it.
    cairo_push_group(cr);
    if (island) {
        Ellipse(cr, 50, 100, 46, 9);
        ShapeV(cr, 0x6a625a, 0x3a342e, 91, 109);
    }
    DrawMotif(cr, p.motif);
    cairo_pattern_t* group = cairo_pop_group(cr);
    cairo_set_source(cr, group);
    cairo_paint(cr);
    if (shadow > 0) {
        // The shade covers the motif in proportion to `shadow`: at 0.82, 18 percent of its own
        // colour still shows through.
        SetColor(cr, shade, shadow);
        cairo_mask(cr, group);
    }
    // cairo_pop_group hands its caller a reference to the pattern, and setting it as the source
    // took another, so this one has to be released here.
    cairo_pattern_destroy(group);
    cairo_restore(cr);
}

// The mood's light over the whole picture, and a darker rim.
void Light(cairo_t* cr, const Look& look, double w, double h, double strength) {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOFT_LIGHT);
    SetColor(cr, look.light, strength);
    cairo_paint(cr);
    // Without this reset the rim below would also be blended as soft light instead of simply
    // darkening the edges.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Clear up to the inner radius, then darker towards the outer one. In a 1280 by 720 frame the
    // radii are 324 and 960, so the corners, about 734 from the centre, get roughly 0.29 of black.
    cairo_pattern_t* p =
        cairo_pattern_create_radial(w / 2, h / 2, h * 0.45, w / 2, h / 2, w * 0.75);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.45);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// Where the motifs go in a frame of the given shot.
std::vector<Placement> Compose(const Film& film, Shot shot, double w, double h, double horizon,
                               double waterLine, Dice& dice) {
    const std::size_t n = film.motifs.size();
    double size = 0;
    switch (shot) {
        case Shot::Wide:
            size = h * (n == 1 ? 0.62 : 0.5);
            break;
        case Shot::CloseUp:
            size = h * (n == 1 ? 1.25 : 0.95);
            break;
        case Shot::Distance:
            size = h * 0.26;
            break;
        case Shot::Shadow:
            size = h * (n == 1 ? 0.55 : 0.45);
            break;
    }
    std::vector<Placement> out;
    for (std::size_t i = 0; i < n; ++i) {
        const Motif m = film.motifs[i];
        Placement p{m, 0, 0, size, false, 0};
        double across = n == 1 ? 0.5 : (i == 0 ? 0.3 : 0.7);
        if (shot == Shot::CloseUp)
            across = n == 1 ? dice.Range(0.35, 0.65) : (i == 0 ? 0.2 : 0.8);
        if (shot == Shot::Distance)
            across = n == 1 ? dice.Range(0.15, 0.3) : (i == 0 ? 0.14 : 0.32);
        p.x = w * (across + dice.Range(-0.03, 0.03));
        // A wide shot stops at the first test and takes no number from the dice, so its later
        // draws fall differently from those of the other shots.
        p.mirrored = shot != Shot::Wide && dice.Next() % 2;
        switch (PlaceOf(m)) {
            case Place::Ground:
                p.base = horizon + (h - horizon) * 0.55;
                break;
            case Place::Water:
                p.base = waterLine;
                break;
            case Place::Air:
                // Places the top of the box a tenth of its size above 0.35 of the horizon. With
                // the horizon at 489.6 and size 446.4, the box spans about 127 to 573.
                p.base = horizon * 0.35 + p.size * 0.9;
                p.tilt = dice.Range(-12, 12);
                break;
        }
        if (shot == Shot::Distance) {
            // Replaces the base chosen above but keeps the tilt. All distant motifs sit near the
            // horizon, where the haze is thickest.
            p.base = PlaceOf(m) == Place::Air ? horizon * 0.6 : horizon + (h - horizon) * 0.12;
            if (PlaceOf(m) == Place::Water)
                p.base = horizon + (h - horizon) * 0.1;
        }
        if (shot == Shot::CloseUp) {
            // The lower part runs out of the frame; the side is cropped by the edge.
            p.base = PlaceOf(m) == Place::Air ? h * 0.5 + p.size * 0.5 : h + p.size * 0.18;
        }
        out.push_back(p);
    }
    // An air motif beside a grounded one takes the sky above the other's shoulder.
    if (n == 2 && shot != Shot::CloseUp) {
        for (auto& p : out) {
            if (PlaceOf(p.motif) == Place::Air)
                p.base = std::min(p.base, horizon * 0.75);
        }
    }
    return out;
}

// Sets the horizon for the shot and derives everything else from it. The sun's place is the first
// draw from the dice, taken before Sky uses any.
void PaintScene(cairo_t* cr, const Film& film, double w, double h, Shot shot, std::uint64_t seed) {
    Dice dice(seed);
    const Look look = LookOf(film.mood);
    const bool sea = AtSea(film);
    double horizon = h * 0.66;
    switch (shot) {
        case Shot::Wide:
            horizon = h * (sea ? 0.6 : 0.68);
            break;
        case Shot::CloseUp:
            horizon = h * 0.78;
            break;
        case Shot::Distance:
            horizon = h * 0.58;
            break;
        case Shot::Shadow:
            horizon = h * 0.74;
            break;
    }
    const double waterLine = horizon + (h - horizon) * 0.45;
    const double sunX = dice.Range(0.55, 0.85) * w;
    Sky(cr, look, w, horizon, sunX, dice);
    // The backlight comes before Land, which then hides its lower half. Moods without a sun use
    // their light colour instead.
    if (shot == Shot::Shadow)
        Glow(cr, w * 0.5, horizon, h * 0.8, look.sun ? look.sun : look.light, 0.7);
    Land(cr, look, w, h, horizon, sea, dice);
    std::vector<Placement> placed = Compose(film, shot, w, h, horizon, waterLine, dice);
    // Grounded motifs at sea stand on a rock; they are drawn first, farther off.
    for (const auto& p : placed) {
        // Motifs are painted in the order the film lists them, so a later one covers an earlier
        // one where they overlap.
        const bool island = sea && PlaceOf(p.motif) == Place::Ground;
        Placement q = p;
        // Overrides Compose's base in every shot, close-ups included. In a wide shot at sea the
        // water line is at 561.6 and the rock's base at 532.8.
        if (island)
            q.base = waterLine - (h - horizon) * 0.1;
        const double shadow = shot == Shot::Shadow ? 0.82 : 0;
        Put(cr, q, island, shadow, Mix(look.skyTop, 0x000000, 0.6));
    }
    if (shot == Shot::Distance) {
        Box(cr, 0, 0, w, h);
        const std::uint32_t haze = Mix(look.skyBottom, 0xffffff, 0.3);
        // The haze goes over the motifs to make them look far off. Its strongest stop falls
        // exactly on the horizon: 0.6 of the half-height span, less the 0.3 it starts above.
        FillGradient(cr, 0, horizon - h * 0.3, 0, horizon + h * 0.2,
                     {{0, haze, 0}, {0.6, haze, 0.35}, {1, haze, 0.1}});
    }
    Weathering(cr, look, w, h, dice);
    Light(cr, look, w, h, shot == Shot::Shadow ? 0.55 : 0.3);
}

Surface NewSurface(int w, int h) {
    return Surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
}

}  // namespace

// Any number other than 1 to 3 gives the shadow shot, including 0 and everything above 4.
Shot ShotOf(int frame) {
    switch (frame) {
        case 1:
            return Shot::Wide;
        case 2:
            return Shot::CloseUp;
        case 3:
            return Shot::Distance;
        default:
            return Shot::Shadow;
    }
}

Surface PaintFrame(const Film& film, int frame) {
    Surface surface = NewSurface(kFrameWidth, kFrameHeight);
    cairo_t* cr = cairo_create(surface.get());
    // The number is widened before multiplying, so the product is made in 64 bits. Film 1, frame 2
    // gets seed 7921, and the wide spacing keeps one film's few frames clear of the next film's
    // seeds.
    PaintScene(cr, film, kFrameWidth, kFrameHeight, ShotOf(frame),
               static_cast<std::uint64_t>(film.number) * 7919u + static_cast<std::uint64_t>(frame));
    cairo_destroy(cr);
    // Completes any pending drawing, so the caller may read the surface's pixels directly.
    cairo_surface_flush(surface.get());
    return surface;
}

Surface PaintPoster(const Film& film, cairo_surface_t* lettering) {
    const double w = kPosterWidth, h = kPosterHeight;
    Surface surface = NewSurface(kPosterWidth, kPosterHeight);
    cairo_t* cr = cairo_create(surface.get());
    Dice dice(static_cast<std::uint64_t>(film.number) * 104729u);
    const Look look = LookOf(film.mood);
    const bool sea = AtSea(film);
    const double horizon = h * 0.6, waterLine = h * 0.66;
    Sky(cr, look, w, horizon, w * 0.7, dice);
    Land(cr, look, w, h, horizon, sea, dice);
    const std::size_t n = film.motifs.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Motif m = film.motifs[i];
        Placement p{m, w * 0.5, waterLine, n == 1 ? w * 0.82 : w * 0.6, false, 0};
        if (n == 2) {
            p.x = i == 0 ? w * 0.36 : w * 0.7;
            // With two motifs the first dominates: 372 pixels wide at x 216, against 252 at x 420.
            p.size = i == 0 ? w * 0.62 : w * 0.42;
        }
        // Beside another motif, the 1.08 keeps the box's top below the poster's edge: at size 372
        // the base is about 402 and the top about 30. The smaller second motif rests at 324
        // instead.
        if (PlaceOf(m) == Place::Air)
            p.base = n == 1 ? waterLine - h * 0.04 : std::max(h * 0.36, p.size * 1.08);
        const bool island = sea && PlaceOf(m) == Place::Ground;
        if (island)
            p.base = waterLine - h * 0.02;
        Put(cr, p, island, 0, 0);
    }
    Weathering(cr, look, w, h, dice);
    Light(cr, look, w, h, 0.3);
    // The title sits on a darkened band at the foot of the poster.
    Box(cr, 0, 0, w, h);
    // The band is transparent at 0.62 of the height and above, so the upper picture is unchanged.
    // It is drawn after Light, which leaves the lettering untinted too.
    FillGradient(cr, 0, h * 0.62, 0, h, {{0, 0, 0}, {0.35, 0, 0.55}, {1, 0, 0.8}});
    if (lettering) {
        const double lw = cairo_image_surface_get_width(lettering);
        const double lh = cairo_image_surface_get_height(lettering);
        // Whole-pixel positions keep the lettering sharp, since cairo would otherwise resample it
        // between pixels.
        cairo_set_source_surface(cr, lettering, std::round((w - lw) / 2),
                                 std::round(h * 0.835 - lh / 2));
        cairo_paint(cr);
    }
    Box(cr, 10, 10, w - 10, h - 10);
    SetColor(cr, Mix(look.light, 0xffffff, 0.4), 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return surface;
}

}  // namespace catalogue
