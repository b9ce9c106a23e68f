#include "engine/render/ImageDecoder.h"

#include <turbojpeg.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct TjDeleter {
    void operator()(void* h) const { tjDestroy(h); }
};
using TjHandle = std::unique_ptr<void, TjDeleter>;

// One decompressor per thread, made on first use: making one costs as much as a small decode.
void* Decompressor() {
    thread_local TjHandle handle(tjInitDecompress());
    return handle.get();
}

void Placeholder(Texture& texture) {
    constexpr int kSize = 8;
    std::vector<Color32> pixels(kSize * kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            pixels[y * kSize + x] =
                ((x / 2 + y / 2) % 2) ? Color32{255, 0, 255, 255} : Color32{0, 0, 0, 255};
        }
    }
    texture.Reset(kSize, kSize, std::move(pixels));
    texture.SetReadable(true);
    texture.Apply();
}
}  // namespace

bool DecodeImage(Texture& texture, std::span<const std::uint8_t> bytes, const std::string& what) {
    if (bytes.empty()) {
        Log::Error("DecodeImage: no bytes for " + what + "; showing a placeholder");
        Placeholder(texture);
        return false;
    }
    void* const tj = Decompressor();
    // A warning (stray bytes before a marker, say) leaves a whole image: it is logged once,
    // from whichever step first reports it, and the pixels are kept.
    std::string warning;
    const auto failed = [&](int status) {
        if (status == 0)
            return false;
        if (tjGetErrorCode(tj) != TJERR_WARNING)
            return true;
        if (warning.empty())
            warning = tjGetErrorStr2(tj);
        return false;
    };
    int width = 0, height = 0, subsamp = 0, colorspace = 0;
    if (!tj ||
        failed(tjDecompressHeader3(tj, bytes.data(), static_cast<unsigned long>(bytes.size()),
                                   &width, &height, &subsamp, &colorspace)) ||
        width <= 0 || height <= 0) {
        Log::Error("DecodeImage: " + what +
                   " is not a decodable JPEG image; showing a placeholder");
        Placeholder(texture);
        return false;
    }
    // Refused from the header, before its pixels take any memory.
    if (width > kMaxImageSide || height > kMaxImageSide) {
        Log::Error("DecodeImage: " + what + " is " + std::to_string(width) + " x " +
                   std::to_string(height) + ", larger than " + std::to_string(kMaxImageSide) +
                   " on a side; showing a placeholder");
        Placeholder(texture);
        return false;
    }
    // Straight into the texture's memory (kept when the size stays), bottom row first as
    // textures keep them.
    const std::span<Color32> pixels = texture.Reshape(width, height);
    if (failed(tjDecompress2(tj, bytes.data(), static_cast<unsigned long>(bytes.size()),
                             reinterpret_cast<unsigned char*>(pixels.data()), width, 0, height,
                             TJPF_RGBA, TJFLAG_ACCURATEDCT | TJFLAG_BOTTOMUP))) {
        Log::Error("DecodeImage: " + what + " cannot be decoded (" + tjGetErrorStr2(tj) +
                   "); showing a placeholder");
        Placeholder(texture);
        return false;
    }
    if (!warning.empty())
        Log::Warning("DecodeImage: " + what + " decoded with a warning (" + warning + ")");
    texture.SetReadable(true);
    // New size and content: a texture drawn before must be uploaded again.
    texture.Apply();
    return true;
}

std::vector<std::uint8_t> EncodeJpeg(const Texture& texture, int quality) {
    const int w = texture.Width(), h = texture.Height();
    std::vector<Color32> rows(static_cast<std::size_t>(w) * h);
    auto px = texture.Pixels();
    for (int y = 0; y < h; ++y) {
        std::copy_n(px.begin() + static_cast<std::ptrdiff_t>(h - 1 - y) * w, w,
                    rows.begin() + static_cast<std::ptrdiff_t>(y) * w);
    }
    TjHandle tj(tjInitCompress());
    unsigned char* out = nullptr;
    unsigned long size = 0;
    if (!tj || tjCompress2(tj.get(), reinterpret_cast<const unsigned char*>(rows.data()), w, 0, h,
                           TJPF_RGBA, &out, &size, TJSAMP_420, quality, TJFLAG_ACCURATEDCT) != 0) {
        Log::Error("EncodeJpeg: the image cannot be encoded");
        return {};
    }
    std::vector<std::uint8_t> bytes(out, out + size);
    tjFree(out);
    return bytes;
}

}  // namespace engine
