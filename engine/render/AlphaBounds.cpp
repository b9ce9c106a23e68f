/*
 * Finds the opaque area by scanning each row inwards from both ends and widening one rectangle.
 */
#include "engine/render/AlphaBounds.h"

#include <algorithm>
#include <cstddef>

namespace engine {

TexelRect AlphaBounds(std::span<const Color32> pixels, int width, int height) {
    if (width <= 0 || height <= 0 ||
        pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return {};
    // Starts inside out, so the first visible row replaces x0, x1 and y0.
    TexelRect r{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        const Color32* row = pixels.data() + static_cast<std::size_t>(y) * width;
        int first = 0;
        while (first < width && row[first].a == 0)
            ++first;
        if (first == width)
            continue;
        int last = width - 1;
        // Needs no bounds check, as it stops at first at the latest.
        while (row[last].a == 0)
            --last;
        r.x0 = std::min(r.x0, first);
        r.x1 = std::max(r.x1, last + 1);
        r.y0 = std::min(r.y0, y);
        r.y1 = y + 1;
    }
    return r.Empty() ? TexelRect{} : r;
}

}  // namespace engine
