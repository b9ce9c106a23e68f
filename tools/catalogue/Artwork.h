#pragma once

#include <vector>

#include "Canvas.h"
#include "FilmTable.h"

namespace catalogue {

constexpr int kFrameWidth = 1280, kFrameHeight = 720;
constexpr int kPosterWidth = 600, kPosterHeight = 900;

// A still of the film: its palette and its kind of shapes, laid out afresh for each frame.
engine::Texture PaintFrame(const Film& film, int frame);
// The film's poster: its emblem over its palette, with the title lines (already rendered,
// top to bottom) in the lower third.
engine::Texture PaintPoster(const Film& film, const std::vector<Mask>& titleLines);

}  // namespace catalogue
