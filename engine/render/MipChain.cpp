/*
 * Builds a chain of ever smaller pictures. BuildMipChain lays out the sizes and offsets first,
 * grows the storage once, then fills the levels in order, each read from the one just written.
 * Exact halvings take a path of plain integer means, four pixels at a time with SSE2; other sizes
 * go through weighted taps. Both paths blend across first and then down with the same rounding, so
 * they agree wherever either could serve.
 */
#include "engine/render/MipChain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// One axis of a reduction from `from` to `to` pixels: for each new pixel the two old ones it
// lies between and the weight of the second, in 256ths.
struct AxisTap {
    int first, second, weight;
};

std::vector<AxisTap> Taps(int from, int to) {
    std::vector<AxisTap> taps(static_cast<std::size_t>(to));
    for (int i = 0; i < to; ++i) {
        // The new pixel's centre in old pixel coordinates. From 5 to 2 pixels, i = 0 gives 0.75
        // (pixels 0 and 1, weight 192) and i = 1 gives 3.25 (pixels 3 and 4, weight 64).
        const float x =
            (static_cast<float>(i) + 0.5f) * static_cast<float>(from) / static_cast<float>(to) -
            0.5f;
        const float floor = std::floor(x);
        const int first = static_cast<int>(floor);
        // Clamping keeps both taps inside the row: with a side of 1, x is 0 and the second tap, 1,
        // falls back to pixel 0.
        taps[static_cast<std::size_t>(i)] = {std::clamp(first, 0, from - 1),
                                             std::clamp(first + 1, 0, from - 1),
                                             static_cast<int>(std::lround((x - floor) * 256.0f))};
    }
    return taps;
}

inline int Lerp(int a, int b, int weight) {
    // Adding 128 before the shift rounds to nearest. With weight 128 this equals Half, also when b
    // is below a: 10 and 5 give 10 + (-512 >> 8) = 8.
    return a + (((b - a) * weight + 128) >> 8);
}

inline std::uint8_t Half(std::uint8_t a, std::uint8_t b) {
    // The sum is made in int, so 255 + 255 + 1 does not wrap; halves round up, as _mm_avg_epu8
    // does.
    return static_cast<std::uint8_t>((a + b + 1) >> 1);
}

// The general case (an odd side, or a side of 1): weighted taps on both axes.
void ReduceAny(const Color32* src, int sw, int sh, Color32* dst, int dw, int dh) {
    const std::vector<AxisTap> xs = Taps(sw, dw), ys = Taps(sh, dh);
    for (int y = 0; y < dh; ++y) {
        const AxisTap& ty = ys[static_cast<std::size_t>(y)];
        const Color32* r0 = src + static_cast<std::ptrdiff_t>(ty.first) * sw;
        const Color32* r1 = src + static_cast<std::ptrdiff_t>(ty.second) * sw;
        Color32* out = dst + static_cast<std::ptrdiff_t>(y) * dw;
        for (int x = 0; x < dw; ++x) {
            const AxisTap& tx = xs[static_cast<std::size_t>(x)];
            const auto channel = [&](std::uint8_t Color32::*c) {
                // Each row's blend is rounded to a whole number before the vertical one, so
                // swapping the axes could change the last bit.
                const int top = Lerp(r0[tx.first].*c, r0[tx.second].*c, tx.weight);
                const int bottom = Lerp(r1[tx.first].*c, r1[tx.second].*c, tx.weight);
                return static_cast<std::uint8_t>(Lerp(top, bottom, ty.weight));
            };
            out[x] = {channel(&Color32::r), channel(&Color32::g), channel(&Color32::b),
                      channel(&Color32::a)};
        }
    }
}

// Both sides even: every weight is a half, so each channel is the rounded mean of the rounded
// means of its two row pairs.
void ReduceEven(const Color32* src, int sw, Color32* dst, int dw, int dh) {
    for (int y = 0; y < dh; ++y) {
        const Color32* r0 = src + static_cast<std::ptrdiff_t>(2 * y) * sw;
        const Color32* r1 = r0 + sw;
        Color32* out = dst + static_cast<std::ptrdiff_t>(y) * dw;
        int x = 0;
#if defined(__SSE2__)
        static_assert(sizeof(Color32) == 4);
        // Each turn reads eight old pixels per row; x + 4 <= dw keeps 2 * x + 8 within the row's 2
        // * dw pixels.
        for (; x + 4 <= dw; x += 4) {
            const auto pairs = [&](const Color32* row) {
                const __m128 lo = _mm_castsi128_ps(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 2 * x)));
                const __m128 hi = _mm_castsi128_ps(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 2 * x + 4)));
                // The float casts only relabel bits. 0x88 gathers pixels 0, 2, 4, 6 and 0xDD
                // pixels 1, 3, 5, 7, so the average pairs neighbours.
                const __m128i even = _mm_castps_si128(_mm_shuffle_ps(lo, hi, 0x88));
                const __m128i odd = _mm_castps_si128(_mm_shuffle_ps(lo, hi, 0xDD));
                return _mm_avg_epu8(even, odd);
            };
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                             _mm_avg_epu8(pairs(r0), pairs(r1)));
        }
#endif
        // Finishes the up to three columns left by the vector loop, or does the whole row without
        // SSE2.
        for (; x < dw; ++x) {
            const Color32 a = r0[2 * x], b = r0[2 * x + 1], c = r1[2 * x], d = r1[2 * x + 1];
            out[x] = {Half(Half(a.r, b.r), Half(c.r, d.r)), Half(Half(a.g, b.g), Half(c.g, d.g)),
                      Half(Half(a.b, b.b), Half(c.b, d.b)), Half(Half(a.a, b.a), Half(c.a, d.a))};
        }
    }
}

}  // namespace

void BuildMipChain(std::span<const Color32> base, int width, int height,
                   std::vector<Color32>& storage, std::vector<MipLevel>& levels) {
    levels.clear();
    // The levels are already cleared, so an unusable size or too few pixels leaves an empty list.
    if (width <= 0 || height <= 0 ||
        base.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return;
    std::size_t total = 0;
    // A 5 x 3 base gives 2 x 1 at offset 0 and 1 x 1 at offset 2, 3 pixels in total; a 1 x 1 base
    // gives no levels.
    for (int w = width, h = height; w > 1 || h > 1;) {
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
        levels.push_back({w, h, total});
        total += static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    }
    // Must come before pointers into the storage are taken, as growing can move it. It never
    // shrinks here, so its size may exceed the chain's.
    if (storage.size() < total)
        storage.resize(total);
    const Color32* src = base.data();
    int sw = width, sh = height;
    for (const MipLevel& level : levels) {
        Color32* dst = storage.data() + level.offset;
        if (sw == 2 * level.width && sh == 2 * level.height)
            ReduceEven(src, sw, dst, level.width, level.height);
        else
            ReduceAny(src, sw, sh, dst, level.width, level.height);
        src = dst;
        sw = level.width;
        sh = level.height;
    }
}

}  // namespace engine
