// The advert button of the first scene, played headless through its scene file.
#include <gtest/gtest.h>

#include "UtilsValues.h"
#include "engine/ads/AdsSdk.h"
#include "engine/ads/AdsTestOptions.h"
#include "engine/core/Scene.h"
#include "engine/text/Localization.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiQuery.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

// The same round as in the demo scene, but here nothing calls Ads::Show: the banner has to come
// from the scene itself.
TEST(FirstSceneAdsTest, TheAdvertButtonIsOfferedPressedAndOfferedAgain) {
    testing_support::TestApp t{&testing_support::QuickAds};
    HeadlessRunner run{t.app, 1.0 / 60};
    t.app.Clock().SetDate("2026-12-27");
    ASSERT_TRUE(t.app.Scenes().OpenFirst("FirstScene"));
    auto& sdk = t.app.Get<ads::AdsSdk>();
    auto& texts = t.app.Get<Localization>();
    SceneObject* image = ActiveScene().FindPath("Canvas/ImageRemoved");
    ASSERT_NE(image, nullptr);
    run.Frames(1);
    EXPECT_EQ(FindObject("AdButton"), nullptr) << "offered before an interstitial loaded";

    // The button is polled for, since the frame in which the load finishes is not fixed; the wait
    // gives up after 120 frames, two seconds of game time.
    ASSERT_TRUE(run.Until([] { return FindObject("AdButton") != nullptr; }, 120));
    EXPECT_TRUE(t.app.Log().Texts(LogLevel::Error).empty());
    EXPECT_FALSE(image->ActiveSelf());
    // Compared with the localisation table and not with fixed words, so a changed wording does not
    // break the test.
    EXPECT_EQ(FirstTextLabel(FindObject("AdButton"))->text, texts.Get("UI_Text", "remove.waiting"));
    ASSERT_EQ(sdk.VisibleBanners().size(), 1u) << "the scene asks for the banner";

    ASSERT_TRUE(ui::ClickObject("AdButton"));
    run.Frames(2);
    EXPECT_EQ(UtilsValues::GetRemoveWaitingDay(), std::optional<std::string>("2026-12-27"));
    EXPECT_TRUE(image->ActiveSelf());
    ASSERT_NE(sdk.OpenInterstitial(), nullptr);

    // The interstitial has to be closed through its own button. The next offer then carries the
    // support text, as today's waiting day is stored by now.
    ASSERT_TRUE(ui::ClickObject("AdsInterstitialClose"));
    ASSERT_TRUE(run.Until([] { return FindObject("AdButton") != nullptr; }, 120));
    EXPECT_EQ(FirstTextLabel(FindObject("AdButton"))->text,
              texts.Get("UI_Text", "support.the.game"));
}

}  // namespace
