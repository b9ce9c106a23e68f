// The main menu and the settings screen drawn in a real window through the binary, with stored
// preferences, checking the pixels that matter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "AppRun.h"
#include "engine/core/UtcClock.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/PixelImage.h"
#include "support/Display.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

// 540 x 960: half a canvas unit a pixel.
constexpr int kW = 540, kH = 960;
const Color32 kBackground = {26, 31, 51, 255};
const Color32 kBlueButton = {51, 115, 217, 255};

int Distance(Color32 a, Color32 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Draws `scene` after storing the preferences that `store` writes; answers the picture.
PixelImage Shoot(const testing_support::TempDir& dir, const std::string& scene,
                 const std::function<void(PreferenceStore&)>& store) {
    {
        PreferenceStore prefs(dir.Path() / "prefs.sqlite");
        store(prefs);
        prefs.Save();
    }
    const auto png = dir.Path() / (scene + ".png");
    const auto r = play_support::RunCinecube(
        "--scene " + scene + " --screenshot \"" + png.string() + "\" --frames 20 --window " +
        std::to_string(kW) + "x" + std::to_string(kH) +
        " --setting ads-init-delay=0 --setting ads-load-delay=0 --data-dir \"" +
        dir.Path().string() + "\"");
    EXPECT_EQ(r.code, 0) << r.output;
    return ReadPng(png);
}

// Pixels in a rect (from the top left) for which `match` holds.
int Count(const PixelImage& image, int x0, int y0, int x1, int y1,
          const std::function<bool(Color32)>& match) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += match(image.AtTop(x, y)) ? 1 : 0;
    return n;
}

// The width of what is drawn over the background in a row band: the extent of a text line.
int InkWidth(const PixelImage& image, int y0, int y1) {
    int left = kW, right = -1;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < kW; ++x) {
            if (Distance(image.AtTop(x, y), kBackground) > 120) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return right < left ? 0 : right - left + 1;
}

TEST(MainAndSettingsScreenshot, TheMainMenuShowsTheScoreBoxAboveItsButtonsAndKeepsTheBannerFree) {
    REQUIRE_DISPLAY();
    testing_support::TempDir dir;
    const PixelImage image = Shoot(dir, "MainScene", [](PreferenceStore& prefs) {
        prefs.SetString("username", "Brave");
        prefs.SetString("usernumber", "12");
        prefs.SetInt("HighScore", 42);
        prefs.SetInt("HighScoreDay", 7);
        prefs.SetString("HighScoreDayDate", UtcClock{}.Today());
    });
    ASSERT_EQ(image.width, kW);
    ASSERT_EQ(image.height, kH);

    EXPECT_LT(Distance(image.AtTop(5, 300), kBackground), 6) << "the background";
    // The score box (canvas y 690 to 900): a lighter panel with gold lines of text.
    EXPECT_GT(Distance(image.AtTop(50, 350), kBackground), 20) << "the score box";
    const int gold = Count(image, 45, 345, 495, 450,
                           [](Color32 c) { return c.r > 200 && c.g > 160 && c.b < 160; });
    EXPECT_GT(gold, 400) << "two lines of scores";
    // The greeting (canvas y 470 to 670) is white text.
    EXPECT_GT(Count(image, 0, 235, kW, 335, [](Color32 c) { return c.r > 220 && c.b > 220; }), 200);
    // Four buttons, the play button green, then the space above the banner stays clear.
    EXPECT_GT(image.AtTop(90, 495).g, 140) << "the play button";
    EXPECT_LT(Distance(image.AtTop(90, 600), kBlueButton), 12) << "the leaderboard button";
    EXPECT_LT(Distance(image.AtTop(kW / 2, 870), kBackground), 6)
        << "nothing between the exit button and the banner";
}

TEST(MainAndSettingsScreenshot, TheSettingsScreenInRussianShowsTheCurrentChoicesDisabled) {
    REQUIRE_DISPLAY();
    testing_support::TempDir dir;
    const PixelImage image = Shoot(dir, "SettingsScene", [](PreferenceStore& prefs) {
        prefs.SetInt("Localization", 1);
        prefs.SetInt("Sound", 1);
    });
    ASSERT_EQ(image.width, kW);

    // The language row (canvas y 580 to 730): English on the left, Russian on the right.
    const Color32 english = image.AtTop(45, 295), russian = image.AtTop(285, 295);
    EXPECT_LT(Distance(english, kBlueButton), 12) << "English can be chosen";
    EXPECT_GT(Distance(russian, kBlueButton), 150) << "Russian, the current one, is dimmed";
    EXPECT_GT(Distance(russian, kBackground), 30) << "dimmed, yet still there";
    // The sound row: on is the current choice.
    EXPECT_GT(Distance(image.AtTop(45, 500), kBlueButton), 150);
    EXPECT_LT(Distance(image.AtTop(285, 500), kBlueButton), 12);
    // "Язык" is half as wide as "Language" at the same size.
    const int language = InkWidth(image, 228, 278);
    EXPECT_GT(language, 40);
    EXPECT_LT(language, 110);
}

}  // namespace
