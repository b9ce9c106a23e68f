#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Pixels read back from the screen or a PNG file: RGBA, row 0 at the bottom, as textures.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;

    bool Empty() const { return width <= 0 || height <= 0; }
    // Pixel (x, y) with y up; outside the image: transparent black.
    Color32 At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return {0, 0, 0, 0};
        return pixels[static_cast<std::size_t>(y) * width + x];
    }
    // Pixel (x, y) counted from the top row, as window coordinates are.
    Color32 AtTop(int x, int y) const { return At(x, height - 1 - y); }
};

// Writes an RGBA PNG; answers false, with an error log line, when it cannot.
bool WritePng(const std::filesystem::path& path, const PixelImage& image);
// Reads a PNG as RGBA; an empty image, with an error log line, when it cannot.
PixelImage ReadPng(const std::filesystem::path& path);

}  // namespace engine
