// The renderer makes the mipmaps of its textures itself; they must be the device's own to the
// bit, or the pictures drawn would change.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/render/MipChain.h"
#include "engine/render/Window.h"
#include "support/Display.h"

using namespace engine;

namespace {

// A fixed seed gives the same picture on every run, so a mismatch can be reproduced. One 32-bit
// draw fills the four channels of a pixel, alpha included.
std::vector<Color32> Noise(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<Color32> pixels(static_cast<std::size_t>(width) * height);
    for (Color32& p : pixels) {
        const auto bits = random();
        p = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
             static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    }
    return pixels;
}

TEST(MipChain, LevelsHalveDownToOnePixelAndAverageWithRounding) {
    std::vector<Color32> storage;
    std::vector<MipLevel> levels;
    const std::vector<Color32> base(1280 * 720);
    BuildMipChain(base, 1280, 720, storage, levels);
    // The base is not among the levels. The width halves 1280, 640, 320, 160, 80, 40, 20, 10, 5,
    // 2, 1, which leaves ten levels, and index 4 is the fifth halving.
    ASSERT_EQ(levels.size(), 10u);  // 640 x 360 ... 2 x 1, 1 x 1
    EXPECT_EQ(levels[4].width, 40);
    EXPECT_EQ(levels[4].height, 22);  // 45 / 2, rounded down
    EXPECT_EQ(levels.back().width, 1);
    EXPECT_EQ(levels.back().height, 1);

    // 2 x 2 to 1: the rounded mean of each row's rounded mean.
    const std::vector<Color32> square{
        {0, 10, 255, 1}, {1, 11, 0, 2}, {0, 13, 255, 3}, {0, 12, 0, 3}};
    // The same two vectors are passed again, so the call has to replace the ten levels of the
    // first one, not append to them.
    BuildMipChain(square, 2, 2, storage, levels);
    ASSERT_EQ(levels.size(), 1u);
    // Red shows the two steps: row one gives (0 + 1) / 2, rounded up to 1, row two gives 0, and
    // their mean rounds up to 1. A single mean of all four would be 0.25 and give 0.
    EXPECT_EQ(storage[levels[0].offset], (Color32{1, 12, 128, 3}));
}

// Every level against the device's glGenerateMipmap, for the catalogue's sizes and odd ones.
TEST(MipChain, MatchesTheSoftwareRasterisersOwnMipmaps) {
    REQUIRE_DISPLAY();
    std::string error;
    WindowSettings settings;
    settings.width = 16;
    settings.height = 16;
    settings.hidden = true;
    // The window brings the OpenGL context, so it has to be open before the first gl call and stay
    // open until the last.
    auto window = GameWindow::Open(settings, error);
    ASSERT_TRUE(window) << error;
    const std::string device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (device.find("llvmpipe") == std::string::npos)
        GTEST_SKIP() << "the chain is exact for Mesa's llvmpipe; this device is " << device;
    // With four bytes to a pixel, rows aligned to 4 have no padding, so the tightly packed vectors
    // match what OpenGL reads and writes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    std::vector<Color32> storage;
    std::vector<MipLevel> levels;
    // Odd sides test the rounding down, and 1 x 5 has a side that must stay at 1 while the other
    // still halves.
    for (auto [w, h] : {std::pair{1280, 720}, {600, 900}, {1281, 721}, {37, 91}, {1, 5}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const std::vector<Color32> base = Noise(w, h, static_cast<unsigned>(w * 31 + h));
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, base.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        BuildMipChain(base, w, h, storage, levels);
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const MipLevel& m = levels[i];
            std::vector<Color32> device(static_cast<std::size_t>(m.width) * m.height);
            // Level 0 on the device is the base, so levels[i] belongs to the device's level i + 1.
            glGetTexImage(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_RGBA, GL_UNSIGNED_BYTE,
                          device.data());
            // Counting first gives one message per level instead of one per pixel.
            int wrong = 0;
            for (std::size_t p = 0; p < device.size(); ++p)
                wrong += !(device[p] == storage[m.offset + p]);
            EXPECT_EQ(wrong, 0) << "level " << i + 1 << " (" << m.width << " x " << m.height << ")";
        }
        glDeleteTextures(1, &id);
    }
}

}  // namespace
