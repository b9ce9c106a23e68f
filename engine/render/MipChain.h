#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MipLevel {
    int width = 0;
    int height = 0;
    std::size_t offset = 0;  // where its pixels start in the chain's storage
};

// The mipmap levels below a picture of `width` x `height` pixels, down to 1 x 1: each level
// half the one above in each dimension (rounded down, at least 1), each of its pixels the
// bilinear sample of the level above at the pixel's centre, with weights in 256ths, rounded.
// That is how Mesa's software rasteriser generates mipmaps, to the bit, so the pictures it
// draws are the same whichever side makes the levels; any other device gets a proper
// bilinear chain. `storage` is reused from call to call.
void BuildMipChain(std::span<const Color32> base, int width, int height,
                   std::vector<Color32>& storage, std::vector<MipLevel>& levels);

}  // namespace engine
