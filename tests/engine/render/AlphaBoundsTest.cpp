// The overlay shades a quad only inside its texture's alpha bounds: a texel left out of them
// would vanish from the picture.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/render/AlphaBounds.h"

using namespace engine;

namespace {

struct Case {
    const char* name;
    int width, height;
    std::vector<std::pair<int, int>> shown;  // texels (x, y) with alpha, the rest transparent
    TexelRect expected;
};

TEST(AlphaBounds, HoldsEveryTexelWithAlphaAndNoMore) {
    const std::vector<Case> cases = {
        {"wholly transparent", 4, 3, {}, {}},
        {"one texel in a corner", 4, 3, {{3, 2}}, {3, 2, 4, 3}},
        {"one texel at the origin", 4, 3, {{0, 0}}, {0, 0, 1, 1}},
        {"texels on different rows", 6, 5, {{4, 1}, {1, 3}, {2, 2}}, {1, 1, 5, 4}},
        {"a single column", 1, 4, {{0, 1}, {0, 2}}, {0, 1, 1, 3}},
    };
    for (const Case& c : cases) {
        // Colour without alpha is transparent all the same.
        std::vector<Color32> pixels(static_cast<std::size_t>(c.width) * c.height,
                                    Color32{255, 255, 255, 0});
        for (auto [x, y] : c.shown)
            pixels[static_cast<std::size_t>(y) * c.width + x].a = 1;
        const TexelRect r = AlphaBounds(pixels, c.width, c.height);
        EXPECT_EQ(r, c.expected) << c.name << ": " << r.x0 << "," << r.y0 << " " << r.x1 << ","
                                 << r.y1;
        EXPECT_EQ(r.Empty(), c.shown.empty()) << c.name;
    }
}

TEST(AlphaBounds, FewerPixelsThanTheSizeSaysGiveNoBounds) {
    const std::vector<Color32> pixels(5, Color32{});
    EXPECT_TRUE(AlphaBounds(pixels, 3, 2).Empty());
    EXPECT_TRUE(AlphaBounds(pixels, 0, 2).Empty());
}

}  // namespace
