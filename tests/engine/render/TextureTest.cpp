/*
 * Follows a texture through its life: decoded from JPEG bytes or replaced by a placeholder,
 * written pixel by pixel, marked for upload and destroyed. NewTexture takes no store argument, yet
 * its textures are counted in the TextureStore of the fixture's app, so that app has to exist
 * first. Pixel rows count from the bottom, and a decode replaces both the size and the pixels of
 * the texture it is given. Destruction has two stages, with handles emptying at once and the store
 * shrinking at the end of a frame.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/render/ImageDecoder.h"
#include "engine/render/TextureStore.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

struct TextureTest : ::testing::Test {
    testing_support::TestApp t;
};

// Alpha is left out because a JPEG has none. The channels widen to int before the subtraction, so
// a negative difference does not wrap.
bool Near(Color32 a, Color32 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Four flat quadrants, so that a flipped or mirrored decode shows.
Color32 Quadrant(int x, int y, int w, int h) {
    const bool right = x >= w / 2, top = y >= h / 2;
    if (!right && !top)
        return {220, 30, 30, 255};  // bottom left: red
    if (right && !top)
        return {30, 200, 40, 255};  // bottom right: green
    if (!right && top)
        return {40, 60, 220, 255};  // top left: blue
    return {240, 240, 240, 255};    // top right: white
}

TEST_F(TextureTest, DecodesAJpegWithItsSizeAndPixelsTheRightWayUp) {
    const int w = 48, h = 32;
    Texture source(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            source.SetPixel32(x, y, Quadrant(x, y, w, h));
    }
    const std::vector<std::uint8_t> jpeg = EncodeJpeg(source, 95);
    ASSERT_FALSE(jpeg.empty());

    // Starting at 2 x 2 makes the size checks below prove that the decode resized the texture.
    Texture& texture = NewTexture(2, 2);
    ASSERT_TRUE(DecodeImage(texture, jpeg, "quadrants"));
    EXPECT_EQ(texture.Width(), w);
    EXPECT_EQ(texture.Height(), h);
    EXPECT_TRUE(texture.IsReadable());
    // Quadrant centres, away from the blur of the colour edges.
    for (auto [x, y] : {std::pair{12, 8}, {36, 8}, {12, 24}, {36, 24}}) {
        // JPEG is lossy even at quality 95, so each channel may be off by 12, far less than the
        // quadrants differ from each other.
        EXPECT_TRUE(Near(texture.GetPixel(x, y), Quadrant(x, y, w, h), 12))
            << "at " << x << ", " << y;
    }
    EXPECT_FALSE(t.app.Log().ContainsPrefix("DecodeImage:"));
}

TEST_F(TextureTest, BadOrMissingBytesGiveThePlaceholderAndAnErrorLine) {
    const std::vector<std::uint8_t> notJpeg{'G', 'I', 'F', '8', '9', 'a', 0, 1, 2, 3};
    // A JPEG cut off after its header: the header reads, the pixels do not.
    Texture source(64, 64, {10, 200, 10, 255});
    std::vector<std::uint8_t> truncated = EncodeJpeg(source);
    truncated.resize(truncated.size() / 3);
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {{"nothing", {}}, {"a GIF", notJpeg}, {"half a JPEG", truncated}};
    for (const auto& c : cases) {
        // Without this, the count of one error line would include the cases before.
        t.app.Log().ClearCapture();
        Texture& texture = NewTexture(2, 2);
        EXPECT_FALSE(DecodeImage(texture, c.bytes, c.what)) << c.what;
        // The placeholder brings its own size, 8 x 8, with black at (0, 0) and magenta two pixels
        // along, and it stays readable like a decoded picture.
        EXPECT_EQ(texture.Width(), 8) << c.what;
        EXPECT_EQ(texture.Height(), 8) << c.what;
        EXPECT_EQ(texture.GetPixel(0, 0), (Color32{0, 0, 0, 255})) << c.what;
        EXPECT_EQ(texture.GetPixel(2, 0), (Color32{255, 0, 255, 255})) << c.what;
        EXPECT_TRUE(texture.IsReadable()) << c.what;
        EXPECT_EQ(t.app.Log().Texts(LogLevel::Error).size(), 1u) << c.what;
        EXPECT_TRUE(t.app.Log().ContainsPrefix("DecodeImage: ")) << c.what;
    }
}

TEST_F(TextureTest, PixelWritesStayInsideAndApplyBumpsTheVersion) {
    Texture& texture = NewTexture(4, 3, {0, 0, 0, 255});
    const auto v0 = texture.Version();
    texture.SetPixel(3, 2, Color{1, 0.5f, 0, 1});
    texture.SetPixel(4, 0, Color::Red());  // outside: ignored
    texture.SetPixel(-1, 1, Color::Red());
    texture.SetPixel(0, 3, Color::Red());
    // 0.5 * 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(texture.GetPixel(3, 2), (Color32{255, 128, 0, 255}));
    // Looks over the whole texture because an unchecked write would land elsewhere: in rows of 4,
    // (4, 0) is the same index as (0, 1), and (-1, 1) the same as (3, 0). The valid pixel has
    // green 128 and is not counted.
    int red = 0;
    for (Color32 p : texture.Pixels())
        red += p.r == 255 && p.g == 0;
    EXPECT_EQ(red, 0);
    EXPECT_EQ(texture.Version(), v0) << "writes alone do not ask for an upload";
    texture.Apply();
    texture.Apply();
    // Each Apply counts, even the second one with no write in between.
    EXPECT_EQ(texture.Version(), v0 + 2);
}

TEST_F(TextureTest, DestroyedTexturesTestEmptyAtOnceAndGoAtTheFramesEnd) {
    Texture& texture = NewTexture(2, 2);
    Handle<Texture> handle(texture);
    const std::size_t before = t.app.Get<TextureStore>().Count();
    texture.Destroy();
    // The handle tests empty although the texture is still in the store, so code that checks its
    // handle stops using it before it is removed.
    EXPECT_FALSE(handle);
    EXPECT_EQ(t.app.Get<TextureStore>().Count(), before);
    HeadlessRunner(t.app).Frames(1);
    EXPECT_EQ(t.app.Get<TextureStore>().Count(), before - 1);
}

}  // namespace
