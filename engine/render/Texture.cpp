#include "engine/render/Texture.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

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
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
}

}  // namespace engine
