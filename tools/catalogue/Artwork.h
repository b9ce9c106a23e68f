#pragma once

#include <cairo.h>

#include "FilmTable.h"
#include "Paint.h"

namespace catalogue {

constexpr int kFrameWidth = 1280, kFrameHeight = 720;
constexpr int kPosterWidth = 600, kPosterHeight = 900;

// How a frame shows its film's motifs. The first is the plainest; later ones are harder to read.
enum class Shot {
    Wide,      // whole, large, in full light
    CloseUp,   // so near that the frame's edges crop them
    Distance,  // small and far off, through haze
    Shadow,    // against the light, nearly silhouettes
};

Shot ShotOf(int frame);

// A still of the film: every one of its motifs, in its mood, composed as frame `frame` (1-based).
Surface PaintFrame(const Film& film, int frame);
// The film's poster: its motifs large in its mood, with `lettering` (the title, already laid
// out, at most kPosterWidth wide) in the lower part.
Surface PaintPoster(const Film& film, cairo_surface_t* lettering);

}  // namespace catalogue
