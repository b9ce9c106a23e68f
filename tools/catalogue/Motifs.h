#pragma once

#include <cairo.h>

#include "FilmTable.h"

namespace catalogue {

// Where a motif belongs in a scene.
enum class Place {
    Ground,  // stands on the ground (on a rock or an island at sea)
    Water,   // floats at the water line
    Air,     // flies in the sky
};

Place PlaceOf(Motif motif);

// Draws the motif in a 100 x 100 box of the current user space, y down, centred across and
// resting on y = 100 (its water line, for a motif at sea). Beams, smoke and strings may reach
// beyond the box.
void DrawMotif(cairo_t* cr, Motif motif);

}  // namespace catalogue
