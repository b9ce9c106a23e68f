/*
 * Converts between Cairo image surfaces and JPEG bytes in memory through TurboJPEG. Both
 * directions work on the surface's own pixel memory, passing its stride because rows may be
 * padded, and report failure by an empty result.
 */
#include "Jpeg.h"

#include <turbojpeg.h>

#include <bit>

namespace catalogue {

namespace {

// Cairo keeps a pixel as a native 32-bit 0xXXRRGGBB word, which is B, G, R, X in memory here.
static_assert(std::endian::native == std::endian::little);

// Destroys the TurboJPEG handle on every way out of a function, the early returns included.
struct Handle {
    tjhandle tj;
    ~Handle() {
        if (tj)
            tjDestroy(tj);
    }
};

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(cairo_surface_t* surface, int quality) {
    // Drawing still pending in Cairo has to reach memory before the pixels are read directly.
    cairo_surface_flush(surface);
    Handle h{tjInitCompress()};
    unsigned char* out = nullptr;
    unsigned long size = 0;
    if (!h.tj ||
        tjCompress2(h.tj, cairo_image_surface_get_data(surface),
                    cairo_image_surface_get_width(surface), cairo_image_surface_get_stride(surface),
                    cairo_image_surface_get_height(surface), TJPF_BGRX, &out, &size, TJSAMP_420,
                    quality, TJFLAG_ACCURATEDCT) != 0) {
        return {};
    }
    // TurboJPEG allocated this buffer, so it is copied out and released with tjFree.
    std::vector<std::uint8_t> bytes(out, out + size);
    tjFree(out);
    return bytes;
}

Surface DecodeJpeg(const std::vector<std::uint8_t>& bytes) {
    Handle h{tjInitDecompress()};
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (!h.tj || tjDecompressHeader3(h.tj, bytes.data(), bytes.size(), &width, &height,
                                     &subsampling, &colorspace) != 0) {
        return nullptr;
    }
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    cairo_surface_flush(surface.get());
    if (tjDecompress2(h.tj, bytes.data(), bytes.size(), cairo_image_surface_get_data(surface.get()),
                      width, cairo_image_surface_get_stride(surface.get()), height, TJPF_BGRX,
                      TJFLAG_ACCURATEDCT) != 0) {
        return nullptr;
    }
    // Tells Cairo that the pixels were changed behind its back.
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

}  // namespace catalogue
