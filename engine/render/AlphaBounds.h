#pragma once

#include <span>

#include "engine/core/Math.h"

namespace engine {

// A rectangle of texels, [x0, x1) x [y0, y1), rows counted as the picture stores them.
struct TexelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    friend bool operator==(const TexelRect&, const TexelRect&) = default;
};

// The smallest rectangle holding every texel of a `width` x `height` picture whose alpha is not
// zero; empty when the picture is wholly transparent.
TexelRect AlphaBounds(std::span<const Color32> pixels, int width, int height);

}  // namespace engine
