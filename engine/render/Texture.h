#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/LiveObject.h"
#include "engine/core/Math.h"

namespace engine {

// A picture in memory: RGBA pixels, row 0 at the bottom (pixel (x, y) with y up, as textures
// are addressed). Pixel writes change the memory copy; Apply() marks it for upload to the
// graphics device, which the renderer does before it next draws the texture.
class Texture : public LiveObject {
public:
    Texture(int width, int height, Color32 fill = {255, 255, 255, 255});

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsReadable() const { return readable_; }
    void SetReadable(bool readable) { readable_ = readable; }

    Color32 GetPixel(int x, int y) const;
    // Writes outside the texture are ignored.
    void SetPixel(int x, int y, const Color& color);
    void SetPixel32(int x, int y, Color32 color);
    // Replaces size and content (row 0 at the bottom).
    void Reset(int width, int height, std::vector<Color32> pixels);
    // Gives the texture a new size and answers its pixels to overwrite, row 0 at the bottom.
    // The memory is kept when the pixel count stays, so a decoder can write in place; until
    // written the content is whatever it was.
    std::span<Color32> Reshape(int width, int height);
    // Paints the rectangle from (x, y) of `width` x `height` pixels; the part outside the
    // texture is ignored.
    void FillRect(int x, int y, int width, int height, Color32 color);
    std::span<const Color32> Pixels() const { return pixels_; }

    // Marks the pixels for upload; the renderer uploads a version once.
    void Apply() { ++version_; }
    std::uint64_t Version() const { return version_; }
    std::uint64_t Id() const { return id_; }

    // Destroys the texture for every handle; its owner frees the memory.
    void Destroy() { MarkDestroyed(); }

private:
    int width_;
    int height_;
    bool readable_ = true;
    std::vector<Color32> pixels_;
    std::uint64_t version_ = 1;
    std::uint64_t id_;
};

}  // namespace engine
