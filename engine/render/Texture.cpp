/*
 * Keeps the pixels row by row in one vector of width times height entries, which the indexing
 * relies on. Nothing here raises the version, so a caller ends a batch of writes with Apply().
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
// Atomic, so textures made on different threads still get different ids.
std::atomic<std::uint64_t> g_nextId{1};
}

// Members initialise in declaration order, so the pixel count uses the sides already raised to 0.
Texture::Texture(int width, int height, Color32 fill)
    : width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill),
      id_(g_nextId++) {}

Color32 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {};
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Texture::SetPixel(int x, int y, const Color& color) {
    SetPixel32(x, y, ToColor32(color));
}

void Texture::SetPixel32(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = color;
}

void Texture::Reset(int width, int height, std::vector<Color32> pixels) {
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
    // Fits the buffer to the new size: extra pixels are cut, missing ones added. The sides must
    // not be negative, as they are not clamped here.
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
}

std::span<Color32> Texture::Reshape(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    return pixels_;
}

void Texture::FillRect(int x, int y, int width, int height, Color32 color) {
    // Works in long long so that from + count cannot overflow. On a 4 pixel wide texture, x = -2
    // with width 5 fills columns 0 to 2.
    const auto clip = [](long long from, long long count, int size) {
        return static_cast<int>(
            std::clamp(from + std::max(count, 0LL), 0LL, static_cast<long long>(size)));
    };
    const int x0 = clip(x, 0, width_), x1 = clip(x, width, width_);
    const int y0 = clip(y, 0, height_), y1 = clip(y, height, height_);
    if (x0 >= x1)
        return;
    for (int row = y0; row < y1; ++row) {
        auto start = pixels_.begin() + static_cast<std::ptrdiff_t>(row) * width_;
        std::fill(start + x0, start + x1, color);
    }
}

}  // namespace engine
