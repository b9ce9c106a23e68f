// libFuzzer harness: any bytes through the JPEG decoder. Whatever the input, the decoder ends
// with either an image within the size limit or the 8 x 8 placeholder, never a crash, a
// sanitizer report or a huge allocation. Seeds: tests/fuzz/corpus/JpegDecodeFuzz.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/render/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Texture texture(2, 2);
    const bool decoded = engine::DecodeImage(texture, std::span(data, size), "fuzz input");
    const int w = texture.Width(), h = texture.Height();
    const bool placeholder = w == 8 && h == 8;
    if (w <= 0 || h <= 0 || w > engine::kMaxImageSide || h > engine::kMaxImageSide)
        std::abort();
    if (!decoded && !placeholder)
        std::abort();
    if (texture.Pixels().size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
        std::abort();
    return 0;
}
