#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

// The largest side of an image the decoder accepts; the catalogue's are 1280 x 720 and 600 x 900.
inline constexpr int kMaxImageSide = 4096;

// Decodes JPEG bytes into `texture`, which takes the image's size and content and stays
// readable. Bytes that cannot be decoded (or none at all) leave a visible placeholder, a
// magenta and black checkerboard of 8 x 8 pixels, and an error log line naming `what`;
// answers whether the image decoded. Either way the new content is marked for upload.
bool DecodeImage(Texture& texture, std::span<const std::uint8_t> bytes,
                 const std::string& what = "image");

// Encodes RGBA pixels (row 0 at the bottom) as JPEG; used by tools and tests.
std::vector<std::uint8_t> EncodeJpeg(const Texture& texture, int quality = 90);

}  // namespace engine
