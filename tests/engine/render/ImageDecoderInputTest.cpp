// JPEG input the decoder must survive: headers that claim huge images, and files that decode
// with a warning.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/ImageDecoder.h"
#include "engine/render/TextureStore.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

// The app is new for each test; its log is where the decoder's errors and warnings are looked up.
struct ImageDecoderInputTest : ::testing::Test {
    testing_support::TestApp t;
};

// The default fill is far from the placeholder's magenta, so a decoded picture and a placeholder
// cannot be confused.
std::vector<std::uint8_t> Jpeg(int width, int height, Color32 fill = {30, 160, 220, 255}) {
    return EncodeJpeg(Texture(width, height, fill), 90);
}

// The offset of the first marker `code` (0xFF, code) in the file, or 0 when there is none.
std::size_t FindMarker(const std::vector<std::uint8_t>& jpeg, std::uint8_t code) {
    // Starts after the two bytes that open every JPEG, which leaves 0 free to mean "none". Writing
    // i + 1 < size keeps the second byte in range, also for an empty file.
    for (std::size_t i = 2; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == code)
            return i;
    }
    return 0;
}

// The same file with its frame header claiming `width` x `height`.
std::vector<std::uint8_t> ClaimSize(std::vector<std::uint8_t> jpeg, int width, int height) {
    const std::size_t sof = FindMarker(jpeg, 0xC0);
    EXPECT_NE(sof, 0u);
    // The marker takes two bytes, the segment length two and the sample precision one, so height
    // starts at offset 5 and width at 7, high byte first. 16384 is 0x4000 and becomes 0x40, 0x00.
    jpeg[sof + 5] = static_cast<std::uint8_t>(height >> 8);
    jpeg[sof + 6] = static_cast<std::uint8_t>(height & 0xFF);
    jpeg[sof + 7] = static_cast<std::uint8_t>(width >> 8);
    jpeg[sof + 8] = static_cast<std::uint8_t>(width & 0xFF);
    return jpeg;
}

// A high-water mark for the whole process, in KiB on Linux. It never falls, so only the growth
// between two readings says anything, and memory freed in between still counts.
long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_F(ImageDecoderInputTest, ImagesBeyondTheSizeLimitGiveThePlaceholderWithoutTheirMemory) {
    static_assert(kMaxImageSide >= 1280, "catalogue frames must fit");
    const int over = kMaxImageSide + 1;
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool decodes;
    } cases[] = {
        {"a frame at the limit's width", Jpeg(kMaxImageSide, 8), true},
        {"a frame at the limit's height", Jpeg(8, kMaxImageSide), true},
        {"a frame one pixel too wide", Jpeg(over, 8), false},
        {"a frame one pixel too tall", Jpeg(8, over), false},
        // A small file whose header claims 16384 x 16384 (a gigabyte of pixels).
        {"a header claiming 16384 x 16384", ClaimSize(Jpeg(16, 16), 16384, 16384), false},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that the counts of one error, or none, belong to this case
        // alone.
        t.app.Log().ClearCapture();
        Texture& texture = NewTexture(2, 2);
        // The inputs were all encoded when the table was built, so that work is not part of the
        // growth measured from here.
        const long peakBefore = PeakResidentKiB();
        EXPECT_EQ(DecodeImage(texture, c.bytes, c.what), c.decodes) << c.what;
        if (c.decodes) {
            // One check for both shapes: a limit-sized side times 8 is exactly 8 * kMaxImageSide,
            // whichever side is the long one.
            EXPECT_GT(texture.Width() * texture.Height(), 8 * kMaxImageSide - 1) << c.what;
            EXPECT_TRUE(t.app.Log().Texts(LogLevel::Error).empty()) << c.what;
            continue;
        }
        // A refused image still changes the texture: its 2 x 2 pixels are replaced by the
        // placeholder, which is 8 wide and magenta at (2, 0).
        EXPECT_EQ(texture.Width(), 8) << c.what;
        EXPECT_EQ(texture.GetPixel(2, 0), (Color32{255, 0, 255, 255})) << c.what;
        const auto errors = t.app.Log().Texts(LogLevel::Error);
        EXPECT_EQ(errors.size(), 1u) << c.what;
        if (errors.empty())
            continue;
        EXPECT_NE(errors[0].find(c.what), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("larger than " + std::to_string(kMaxImageSide)), std::string::npos)
            << errors[0];
        // Refused from the header alone: the process never held the claimed pixels.
        EXPECT_LT(PeakResidentKiB() - peakBefore, 64 * 1024) << c.what;
    }
}

// Decodes with a warning from the library: stray bytes before a marker.
std::vector<std::uint8_t> StrayBytesBefore(std::vector<std::uint8_t> jpeg, std::uint8_t marker) {
    const std::size_t at = FindMarker(jpeg, marker);
    EXPECT_NE(at, 0u);
    const std::uint8_t stray[] = {0x12, 0x34, 0x56};
    // Inserted just before the marker, so the segment ahead of it stays whole and the decoder has
    // to skip three bytes to find the next one.
    jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(at), std::begin(stray), std::end(stray));
    return jpeg;
}

TEST_F(ImageDecoderInputTest, AWarningKeepsThePixelsAndIsLoggedOnce) {
    const Color32 fill{30, 160, 220, 255};
    const struct {
        const char* what;
        std::uint8_t marker;
    } cases[] = {
        {"stray bytes before the scan", 0xDA},
        {"stray bytes before the frame header", 0xC0},
    };
    for (const auto& c : cases) {
        t.app.Log().ClearCapture();
        Texture& texture = NewTexture(2, 2);
        EXPECT_TRUE(DecodeImage(texture, StrayBytesBefore(Jpeg(64, 48, fill), c.marker), c.what))
            << c.what;
        EXPECT_EQ(texture.Width(), 64) << c.what;
        EXPECT_EQ(texture.Height(), 48) << c.what;
        // The middle of the 64 x 48 picture. The fill is uniform, so the margin of 4 only has to
        // cover JPEG loss; pixels lost to the stray bytes would miss it.
        const Color32 centre = texture.GetPixel(32, 24);
        EXPECT_NEAR(centre.r, fill.r, 4) << c.what;
        EXPECT_NEAR(centre.g, fill.g, 4) << c.what;
        EXPECT_NEAR(centre.b, fill.b, 4) << c.what;
        EXPECT_TRUE(t.app.Log().Texts(LogLevel::Error).empty()) << c.what;
        const auto warnings = t.app.Log().Texts(LogLevel::Warning);
        EXPECT_EQ(warnings.size(), 1u) << c.what;
        // EXPECT_EQ does not stop the test, so this keeps warnings[0] from being read when the
        // list is empty.
        if (warnings.empty())
            continue;
        EXPECT_NE(warnings[0].find(c.what), std::string::npos) << warnings[0];
    }
}

}  // namespace
