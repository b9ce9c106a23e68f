// The advert button and the banner in a scene that asks for the banner, played through the
// test scene "EngineDemo".
#include <gtest/gtest.h>

#include <cstdlib>

#include "Ads.h"
#include "UtilsValues.h"
#include "engine/ads/AdsSdk.h"
#include "engine/ads/AdsTestOptions.h"
#include "engine/core/Scene.h"
#include "engine/render/PixelImage.h"
#include "engine/render/WindowLoop.h"
#include "engine/text/Localization.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiQuery.h"
#include "support/Display.h"
#include "support/TestApp.h"
#include "support/TestScenes.h"

using namespace engine;

namespace {

// Opens the demo scene and asks for the banner, as the game's menus do when they open.
bool OpenDemo(Application& app) {
    // EngineDemo is one of the test scenes, so they have to be in place before it is opened by
    // name.
    testing_support::UseTestScenes(app);
    if (!app.Scenes().OpenFirst("EngineDemo"))
        return false;
    Ads::Show();
    return true;
}

// Follows one round of the advert: no button until an interstitial has loaded, then the first
// offer, a press that stores today and opens the interstitial, and after closing it a second offer
// with another text.
TEST(DemoSceneAdsTest, TheAdvertButtonIsOfferedPressedAndOfferedAgain) {
    testing_support::TestApp t{&testing_support::QuickAds};
    // Steps of 1/60 s, so the limits of 120 frames below allow two seconds of game time.
    HeadlessRunner run{t.app, 1.0 / 60};
    t.app.Clock().SetDate("2026-12-27");
    ASSERT_TRUE(OpenDemo(t.app));
    auto& sdk = t.app.Get<ads::AdsSdk>();
    auto& texts = t.app.Get<Localization>();
    SceneObject* image = ActiveScene().FindPath("Canvas/ImageRemoved");
    ASSERT_NE(image, nullptr);
    run.Frames(1);
    EXPECT_EQ(FindObject("AdButton"), nullptr) << "offered before an interstitial loaded";

    ASSERT_TRUE(run.Until([] { return FindObject("AdButton") != nullptr; }, 120));
    EXPECT_TRUE(t.app.Log().Texts(LogLevel::Error).empty());
    // The image and the button take turns: it is hidden while the button is offered and active
    // again after the press.
    EXPECT_FALSE(image->ActiveSelf());
    // No waiting day is stored at this first offer; the second one, made after the press has
    // stored today, carries the other text.
    EXPECT_EQ(FirstTextLabel(FindObject("AdButton"))->text, texts.Get("UI_Text", "remove.waiting"));
    ASSERT_EQ(sdk.VisibleBanners().size(), 1u) << "the banner asked for shows";

    ASSERT_TRUE(ui::ClickObject("AdButton"));
    run.Frames(2);
    EXPECT_EQ(UtilsValues::GetRemoveWaitingDay(), std::optional<std::string>("2026-12-27"));
    EXPECT_TRUE(image->ActiveSelf());
    ASSERT_NE(sdk.OpenInterstitial(), nullptr);

    ASSERT_TRUE(ui::ClickObject("AdsInterstitialClose"));
    ASSERT_TRUE(run.Until([] { return FindObject("AdButton") != nullptr; }, 120));
    EXPECT_EQ(FirstTextLabel(FindObject("AdButton"))->text,
              texts.Get("UI_Text", "support.the.game"));
}

TEST(DemoSceneAdsTest, TheBannerIsDrawnOverTheSceneAtTheBottomCentre) {
    // Unlike the test above, this one runs the window loop and reads the drawn pixels back from a
    // screenshot.
    REQUIRE_DISPLAY();
    constexpr int kW = 270, kH = 480;
    // Both delays are 0, so that the banner can be up within the ten frames the loop runs.
    testing_support::TestApp t{[](AppOptions o) {
        o.settings["ads-init-delay"] = "0";
        o.settings["ads-load-delay"] = "0";
        return o;
    }};
    ASSERT_TRUE(OpenDemo(t.app));
    const auto png = t.dir.Path() / "out.png";
    WindowLoopOptions loop;
    loop.window.width = kW;
    loop.window.height = kH;
    loop.frames = 10;
    loop.screenshot = png;
    std::string error;
    ASSERT_EQ(RunWindowLoop(t.app, loop, error), 0) << error;
    const PixelImage image = ReadPng(png);
    ASSERT_EQ(image.width, kW);

    const Color32 banner = ToColor32(ads::AdsOverlay::kBannerColour);
    auto isBanner = [&](Color32 c) {
        // The differences of the three channels are added and alpha is left out; a sum of up to 5
        // still counts as the banner's colour.
        return std::abs(c.r - banner.r) + std::abs(c.g - banner.g) + std::abs(c.b - banner.b) < 6;
    };
    // 960 x 150 units of a 1080 x 1920 screen: 240 x 37.5 pixels here, on the bottom edge.
    EXPECT_TRUE(isBanner(image.AtTop(kW / 2 - 100, kH - 3))) << "the banner's left part";
    // Centred in 270 pixels, the banner spans x from 15 to 255. The probes at x 35 and 235, 3 and
    // 34 pixels above the bottom edge, lie inside it; x 3 is to its left, and 42 pixels up is
    // above its height of 37.5.
    EXPECT_TRUE(isBanner(image.AtTop(kW / 2 + 100, kH - 3))) << "the banner's right part";
    EXPECT_TRUE(isBanner(image.AtTop(kW / 2 - 100, kH - 34))) << "the banner's top part";
    EXPECT_FALSE(isBanner(image.AtTop(3, kH - 3))) << "beside the banner";
    EXPECT_FALSE(isBanner(image.AtTop(kW / 2 - 100, kH - 42))) << "above the banner";
}

}  // namespace
