/*
 * Moves whole RGBA images to and from PNG files in single libpng calls. Both directions start from
 * a zeroed control block with its version set, and choose the format before working out the
 * stride. Failures are logged with libpng's message where it has one.
 */
#include <png.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/PixelImage.h"

namespace engine {

// libpng's simplified interface: a negative row stride hands over rows bottom first, which is
// how images keep them.
bool WritePng(const std::filesystem::path& path, const PixelImage& image) {
    // libpng is given no buffer length, so the pixel count has to match the size exactly.
    if (image.Empty() ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
        Log::Error("WritePng: no pixels to write to " + path.string());
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // The macro multiplies width by the format's channels, so both must be set by now: 3 RGBA
    // pixels give -12. The pointer passed along is still the buffer's start.
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png));
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), stride, nullptr)) {
        Log::Error("WritePng: cannot write " + path.string() + ": " + png.message);
        return false;
    }
    return true;
}

PixelImage ReadPng(const std::filesystem::path& path) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        Log::Error("ReadPng: cannot read " + path.string() + ": " + png.message);
        return {};
    }
    // Goes between the two read calls: the first fills in the file's own format, and this replaces
    // it so the second converts to RGBA.
    png.format = PNG_FORMAT_RGBA;
    PixelImage image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), stride, nullptr)) {
        Log::Error("ReadPng: cannot decode " + path.string() + ": " + png.message);
        png_image_free(&png);
        return {};
    }
    return image;
}

}  // namespace engine
