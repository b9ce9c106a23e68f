// The main menu's music as the build writes it: a clip that loops without a gap or a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

struct Pcm {
    int rate = 0, channels = 0, bits = 0;
    std::vector<std::int16_t> samples;
};

std::uint32_t Le(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | b[at + i];
    return v;
}

// A canonical 44-byte-header WAV file, as tools/music writes it.
Pcm ReadWav(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), {}};
    Pcm pcm;
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF")
        return pcm;
    pcm.channels = static_cast<int>(Le(b, 22, 2));
    pcm.rate = static_cast<int>(Le(b, 24, 4));
    pcm.bits = static_cast<int>(Le(b, 34, 2));
    const std::size_t bytes = std::min<std::size_t>(Le(b, 40, 4), b.size() - 44);
    for (std::size_t i = 0; i + 1 < bytes; i += 2)
        pcm.samples.push_back(static_cast<std::int16_t>(Le(b, 44 + i, 2)));
    return pcm;
}

double Rms(std::vector<std::int16_t>::const_iterator from, std::size_t n) {
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i, ++from)
        sum += static_cast<double>(*from) * *from;
    return std::sqrt(sum / static_cast<double>(n));
}

TEST(MainMenuMusic, TheClipLoopsWithoutAGapOrAClick) {
    const Pcm pcm = ReadWav(CINECUBE_ASSETS_DIR "/Audio/music.wav");
    ASSERT_EQ(pcm.channels, 1);
    ASSERT_EQ(pcm.bits, 16);
    ASSERT_GT(pcm.rate, 0);
    const auto& s = pcm.samples;
    ASSERT_GT(s.size(), static_cast<std::size_t>(pcm.rate) * 10) << "a tune, not a jingle";

    int largestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << "the join is no sharper than a step";

    // The tune goes on through the join: the last 50 ms before it are not a fade to silence.
    const std::size_t window = static_cast<std::size_t>(pcm.rate) / 20;
    const double whole = Rms(s.begin(), s.size());
    EXPECT_GT(Rms(s.end() - static_cast<long>(window), window), 0.1 * whole);
    EXPECT_GT(Rms(s.begin(), window), 0.1 * whole);
}

}  // namespace
