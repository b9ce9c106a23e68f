/*
 * Checks what the ads overlay draws and how it takes input, with a simulated ads network in a
 * headless app. The fixture puts a full-screen game button under the adverts, so a press that
 * leaks through shows up in gamePresses. Clicks go through the UI, and the advert's event handlers
 * write to g_heard. Time moves only when a test runs frames, so each helper runs past the
 * network's delay before the test looks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/AdsSdk.h"
#include "engine/ads/AdsTestOptions.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "support/TestApp.h"

using namespace engine;
using namespace engine::ads;

namespace {

// Global because the handlers are plain functions without a fixture to write to; SetUp empties it
// for each test.
std::vector<std::string> g_heard;
void HeardClicked(const AdInfo&) {
    g_heard.push_back("clicked");
}
void HeardLeft(const AdInfo&) {
    g_heard.push_back("left application");
}
void HeardClosed(const AdInfo&) {
    g_heard.push_back("closed");
}

// The app comes first, since the runner and the SDK reference are both made from it.
struct AdsOverlayTest : ::testing::Test {
    testing_support::TestApp t{&testing_support::QuickAds};
    HeadlessRunner run{t.app, 0.02};
    AdsSdk& sdk = t.app.Get<AdsSdk>();
    int gamePresses = 0;

    void SetUp() override {
        g_heard.clear();
        t.app.Scenes().OpenEmpty("Menu");
        // A game screen with one full-screen button.
        SceneObject& root = CreateObject("GameCanvas");
        root.AddComponent<Canvas>();
        SceneObject& button = root.CreateChild("GameButton");
        button.AddComponent<RectTransform>().Stretch();
        button.AddComponent<Image>();
        button.AddComponent<Button>().onClick.AddListener([this] { ++gamePresses; });
        sdk.Initialize("0123abcde");
        // Just past the 0.1 s start delay set by QuickAds, so tests begin with a start that has
        // had time to answer.
        run.Seconds(0.12);
    }
    // Answers a banner whose load has had time to finish: 0.22 s against a delay of 0.2 s. Show is
    // not called, as a banner displays itself on load by default.
    Handle<BannerAd> LoadedBanner() {
        auto banner = sdk.CreateBanner("bannerunit000001", {});
        banner->OnClicked.Subscribe(&HeardClicked);
        banner->OnLeftApplication.Subscribe(&HeardLeft);
        banner->Load();
        run.Seconds(0.22);
        return banner;
    }
    Handle<InterstitialAd> OpenInterstitial() {
        auto ad = sdk.CreateInterstitial("interunit0000001");
        ad->OnClicked.Subscribe(&HeardClicked);
        ad->OnClosed.Subscribe(&HeardClosed);
        ad->Load();
        run.Seconds(0.22);
        ad->Show();
        // One frame lets the overlay build the advert's objects before a test looks for them.
        run.Frames(1);
        return ad;
    }
};

TEST_F(AdsOverlayTest, TheBannerIsDrawnAtTheBottomCentreAboveTheGameAndKeptAcrossLoads) {
    EXPECT_EQ(FindObject(AdsOverlay::kBannerName), nullptr) << "nothing shown, nothing made";
    auto banner = LoadedBanner();
    SceneObject* root = FindObject(AdsOverlay::kBannerName);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->KeptAcrossLoads());
    EXPECT_GT(root->GetComponent<Canvas>()->sortOrder, 1000);
    // On a 1080 by 1920 screen the box is 960 by 150, so its centre is at x = 540 and its lower
    // edge at y = 1920.
    auto rect = ScreenRect(*root->FindChild("AdsBannerBox"), 1080, 1920);
    ASSERT_TRUE(rect.has_value());
    EXPECT_FLOAT_EQ(rect->w, 960);
    EXPECT_FLOAT_EQ(rect->h, 150);
    EXPECT_FLOAT_EQ(rect->x + rect->w / 2, 540);
    EXPECT_FLOAT_EQ(rect->y + rect->h, 1920);

    t.app.Scenes().OpenEmpty("Other");
    run.Frames(1);
    // The same object must survive the scene change; an overlay rebuilt in the new scene would
    // fail here.
    EXPECT_EQ(FindObject(AdsOverlay::kBannerName), root);
    banner->Hide();
    run.Frames(1);
    EXPECT_EQ(FindObject(AdsOverlay::kBannerName), nullptr) << "a hidden banner stays drawn";
}

TEST_F(AdsOverlayTest, ClickingTheBannerReportsAClick) {
    LoadedBanner();
    EXPECT_TRUE(ui::ClickObject("AdsBannerBox"));
    run.Frames(1);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"clicked", "left application"}));
    // The game's button lies under the banner as well, so a zero here shows that the press went no
    // further than the advert.
    EXPECT_EQ(gamePresses, 0);
}

TEST_F(AdsOverlayTest, TheOpenInterstitialTakesAllInputUntilItsCloseButtonIsPressed) {
    auto ad = OpenInterstitial();
    SceneObject* root = FindObject(AdsOverlay::kInterstitialName);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->GetComponent<Canvas>()->capturesInput);
    // A press on the game's button lands on the advert instead.
    ui::ClickObject("GameButton");
    EXPECT_EQ(gamePresses, 0);
    // The second press on the advert. Together with the one aimed at the game's button it accounts
    // for the two "clicked" entries below.
    EXPECT_TRUE(ui::ClickObject(AdsOverlay::kInterstitialBodyName));

    EXPECT_TRUE(ui::ClickObject(AdsOverlay::kCloseButtonName));
    // The advert counts as closed at once, while the event and the removal of the drawn objects
    // are checked after a frame.
    EXPECT_FALSE(ad->IsOpen());
    run.Frames(1);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"clicked", "clicked", "closed"}));
    EXPECT_EQ(FindObject(AdsOverlay::kInterstitialName), nullptr);
    // The same press that was held back before now reaches the game, so closing has given the
    // input back.
    EXPECT_TRUE(ui::ClickObject("GameButton"));
    EXPECT_EQ(gamePresses, 1);
}

}  // namespace
