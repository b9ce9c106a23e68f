/*
 * Checks the ads SDK's start, its banners and interstitials, and the order of the events they
 * report, against a simulated network. Handlers append short texts to g_heard, and a test compares
 * that list after running frames. State such as IsVisible changes within the call, but events
 * arrive with a later frame, which is why tests run at least one frame before they read the list.
 * Loads need a finished start, so most tests call Start first. Failures are told apart by the
 * number of their error code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/AdsSdk.h"
#include "engine/ads/AdsTestOptions.h"
#include "support/TestApp.h"

using namespace engine;
using namespace engine::ads;

namespace {

// Handlers are plain functions; they write what they heard here.
std::vector<std::string> g_heard;

void HeardConfig(const SdkConfiguration& c) {
    g_heard.push_back("init " + c.ToString());
}
void HeardInitError(const AdError& e) {
    g_heard.push_back("init failed " + e.ToString());
}
void HeardLoaded(const AdInfo& i) {
    g_heard.push_back("loaded " + i.creativeId);
}
// Failures are recorded by number, so the tests don't depend on the wording of the messages.
void HeardLoadFailed(const AdError& e) {
    g_heard.push_back("load failed " + std::to_string(static_cast<int>(e.code)));
}
void HeardDisplayed(const AdInfo&) {
    g_heard.push_back("displayed");
}
void HeardDisplayFailed(const AdInfo&, const AdError& e) {
    g_heard.push_back("display failed " + std::to_string(static_cast<int>(e.code)));
}
void HeardClicked(const AdInfo&) {
    g_heard.push_back("clicked");
}
void HeardClosed(const AdInfo&) {
    g_heard.push_back("closed");
}
void HeardLeft(const AdInfo&) {
    g_heard.push_back("left application");
}
void HeardExpanded(const AdInfo&) {
    g_heard.push_back("expanded");
}
void HeardCollapsed(const AdInfo&) {
    g_heard.push_back("collapsed");
}
void HeardInfoChanged(const AdInfo& i) {
    g_heard.push_back("info " + std::to_string(i.revenue));
}

// Turns the banner's refresh back on, at one second. It has to follow QuickAds, which sets the
// same key to "0".
AppOptions QuickNetwork(AppOptions o) {
    o = testing_support::QuickAds(o);
    o.settings["ads-banner-refresh"] = "1";
    return o;
}

// The same quick network, but with every load answered by "no fill".
AppOptions NoFill(AppOptions o) {
    o = QuickNetwork(o);
    o.settings["no-ads-fill"] = "1";
    return o;
}

// Each test gets its own app, and with it a fresh network whose request counts and creative
// numbers start again.
struct AdsSdkTest : ::testing::Test {
    testing_support::TestApp t{&QuickNetwork};
    HeadlessRunner run{t.app, 0.02};
    AdsSdk& sdk = t.app.Get<AdsSdk>();

    // Subscribes before any start, so tests of the start itself hear its answer.
    void SetUp() override {
        g_heard.clear();
        sdk.OnInitialized.Subscribe(&HeardConfig);
        sdk.OnInitializationFailed.Subscribe(&HeardInitError);
    }
    // Brings the SDK to the initialised state and then empties the list, so a test's expectations
    // leave out the "init" entry. The 0.15 s run covers the 0.1 s start delay.
    void Start() {
        sdk.Initialize("0123abcde");
        run.Seconds(0.15);
        ASSERT_TRUE(sdk.IsInitialized());
        g_heard.clear();
    }
    // Makes a banner with its events wired to the list but does not load it, so a test chooses
    // when the network is asked.
    Handle<BannerAd> Banner() {
        auto b = sdk.CreateBanner("bannerunit000001", {});
        b->OnLoaded.Subscribe(&HeardLoaded);
        b->OnLoadFailed.Subscribe(&HeardLoadFailed);
        b->OnDisplayed.Subscribe(&HeardDisplayed);
        b->OnDisplayFailed.Subscribe(&HeardDisplayFailed);
        b->OnClicked.Subscribe(&HeardClicked);
        b->OnLeftApplication.Subscribe(&HeardLeft);
        b->OnExpanded.Subscribe(&HeardExpanded);
        b->OnCollapsed.Subscribe(&HeardCollapsed);
        return b;
    }
    // As for the banner, with the close and changed-information events that interstitials have.
    Handle<InterstitialAd> Interstitial() {
        auto i = sdk.CreateInterstitial("interunit0000001");
        i->OnLoaded.Subscribe(&HeardLoaded);
        i->OnLoadFailed.Subscribe(&HeardLoadFailed);
        i->OnDisplayed.Subscribe(&HeardDisplayed);
        i->OnDisplayFailed.Subscribe(&HeardDisplayFailed);
        i->OnClicked.Subscribe(&HeardClicked);
        i->OnClosed.Subscribe(&HeardClosed);
        i->OnAdInfoChanged.Subscribe(&HeardInfoChanged);
        return i;
    }
};

using Heard = std::vector<std::string>;

TEST(AdEventTest, KeepsAHandlerOnceAndCallsInSubscriptionOrder) {
    g_heard.clear();
    AdEvent<const AdInfo&> event;
    event.Subscribe(&HeardDisplayed);
    event.Subscribe(&HeardClicked);
    event.Subscribe(&HeardDisplayed);
    // Three subscriptions leave two handlers: the repeat is ignored and the first one keeps its
    // place in the order.
    EXPECT_EQ(event.Count(), 2u);
    event.Raise(AdInfo{});
    EXPECT_EQ(g_heard, (Heard{"displayed", "clicked"}));
    event.Unsubscribe(&HeardDisplayed);
    EXPECT_FALSE(event.IsSubscribed(&HeardDisplayed));
    EXPECT_TRUE(event.IsSubscribed(&HeardClicked));
}

// Follows one start through its 0.1 s delay: nothing is heard at 0.06 s, and the answer is there
// by 0.16 s. Two calls count as two in InitializeCalls but send the network a single request.
TEST_F(AdsSdkTest, InitialisationAnswersAfterItsDelayNeverInsideTheCall) {
    sdk.OnInitialized.Subscribe(&HeardConfig);  // again: still one handler
    sdk.Initialize("0123abcde");
    sdk.Initialize("0123abcde");  // folded into the running start
    EXPECT_TRUE(g_heard.empty());
    EXPECT_TRUE(sdk.IsInitializing());
    run.Seconds(0.06);
    EXPECT_TRUE(g_heard.empty()) << "answered before the network's delay";
    run.Seconds(0.1);
    // Exactly one entry, although the handler was subscribed twice and the start was asked for
    // twice.
    EXPECT_EQ(g_heard, Heard{"init " + SdkConfiguration{}.ToString()});
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(sdk.Network().InitializationRequests(), 1);
    EXPECT_EQ(sdk.InitializeCalls(), 2);
    EXPECT_FALSE(sdk.UserId().has_value());
}

// A failed start must leave the SDK neither initialised nor initialising, or the second call could
// not begin anew.
TEST_F(AdsSdkTest, AFailedStartReportsItsErrorAndALaterStartCanSucceed) {
    sdk.Network().FailNextInitialization();
    sdk.Initialize("0123abcde");
    run.Seconds(0.15);
    ASSERT_EQ(g_heard.size(), 1u);
    // Searching backwards from position 0 can match only at the front, so this tests the prefix
    // and leaves the message free.
    EXPECT_EQ(g_heard[0].rfind("init failed [code: 503", 0), 0u) << g_heard[0];
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_FALSE(sdk.IsInitializing());
    sdk.Initialize("0123abcde");
    run.Seconds(0.15);
    EXPECT_TRUE(sdk.IsInitialized());
    // One failure and one success: the failed start is not reported again.
    EXPECT_EQ(g_heard.size(), 2u);
}

TEST_F(AdsSdkTest, AnEmptyKeyIsRefused) {
    sdk.Initialize("");
    run.Seconds(0.15);
    ASSERT_EQ(g_heard.size(), 1u);
    EXPECT_NE(g_heard[0].find("code: 400"), std::string::npos) << g_heard[0];
}

// Even a refusal that needs no network arrives with the next frame, so callers never hear an
// answer inside Load. Both adverts get code 409.
TEST_F(AdsSdkTest, LoadsBeforeTheStartFailWithNotInitialised) {
    auto banner = Banner();
    auto inter = Interstitial();
    banner->Load();
    inter->Load();
    EXPECT_TRUE(g_heard.empty());
    run.Frames(1);
    EXPECT_EQ(g_heard, (Heard{"load failed 409", "load failed 409"}));
    EXPECT_FALSE(banner->IsLoading());
}

TEST_F(AdsSdkTest, BannerDisplaysOnLoadAndHidesAndShowsWithoutANewLoad) {
    Start();
    auto banner = Banner();
    EXPECT_EQ(banner->Configuration().position, BannerPosition::BottomCentre);
    EXPECT_TRUE(banner->Configuration().displayOnLoad);
    banner->Load();
    banner->Load();  // one load answers both
    // Halfway through the 0.2 s load delay the banner must not be on screen yet; the next run
    // takes the total to 0.25 s.
    run.Seconds(0.1);
    EXPECT_FALSE(banner->IsVisible());
    run.Seconds(0.15);
    EXPECT_EQ(g_heard, (Heard{"loaded sim-1", "displayed"}));
    EXPECT_TRUE(banner->IsVisible());
    EXPECT_EQ(sdk.VisibleBanners(), std::vector<BannerAd*>{banner.Get()});

    banner->Hide();
    EXPECT_FALSE(banner->IsVisible());
    EXPECT_TRUE(sdk.VisibleBanners().empty());
    // The creative is still loaded, so showing works at once; the request count below stays at 1.
    banner->Show();
    EXPECT_TRUE(banner->IsVisible());
    run.Frames(1);
    EXPECT_EQ(g_heard.back(), "displayed");
    EXPECT_EQ(sdk.Network().LoadRequests(AdFormat::Banner), 1);
}

// The refresh second counts from the load's answer: loaded at 0.2 s, asked again at 1.2 s and
// answered at 1.4 s, so the check at 1.5 s finds two requests and the creative "sim-2".
TEST_F(AdsSdkTest, BannerRefreshesItselfOnlyWhileShown) {
    Start();
    auto banner = Banner();
    banner->Load();
    run.Seconds(0.25);  // loaded at 0.2
    run.Seconds(1.25);  // refreshed at 1.2 + 0.2
    EXPECT_EQ(sdk.Network().LoadRequests(AdFormat::Banner), 2);
    EXPECT_EQ(banner->Info().creativeId, "sim-2");
    banner->Hide();
    // Three seconds would be enough for several refreshes if the hidden banner still counted time.
    run.Seconds(3);
    EXPECT_EQ(sdk.Network().LoadRequests(AdFormat::Banner), 2) << "a hidden banner refreshed";
    banner->Show();
    // Long enough for one refresh after the banner returns, and too short for a second.
    run.Seconds(1.3);
    EXPECT_EQ(sdk.Network().LoadRequests(AdFormat::Banner), 3);
}

// Events raised in one frame are held back and then delivered in the order of the calls.
TEST_F(AdsSdkTest, BannerInteractionsReportTheirEvents) {
    Start();
    auto banner = Banner();
    banner->Click();  // nothing on screen: nothing to click
    banner->Load();
    run.Seconds(0.25);
    g_heard.clear();
    banner->Click();
    banner->Expand();
    // Expanding a banner that is already expanded reports nothing, so "expanded" appears once
    // below.
    banner->Expand();
    banner->Collapse();
    EXPECT_TRUE(g_heard.empty());
    run.Frames(1);
    EXPECT_EQ(g_heard, (Heard{"clicked", "left application", "expanded", "collapsed"}));
}

TEST_F(AdsSdkTest, ADisplayFailureLeavesTheBannerOffScreen) {
    Start();
    auto banner = Banner();
    banner->Load();
    run.Seconds(0.25);
    banner->Hide();
    // Set only after the first display has succeeded, so the failure falls on the Show that
    // follows.
    sdk.Network().FailNextDisplay(AdFormat::Banner);
    banner->Show();
    run.Frames(1);
    EXPECT_EQ(g_heard.back(), "display failed 503");
    EXPECT_FALSE(banner->IsVisible());
}

TEST_F(AdsSdkTest, FailedLoadsReportTheirError) {
    Start();
    auto banner = Banner();
    auto inter = Interstitial();
    // Each format has a failure hook of its own, so both must be set for both loads to fail.
    sdk.Network().FailNextLoad(AdFormat::Banner);
    sdk.Network().FailNextLoad(AdFormat::Interstitial);
    banner->Load();
    inter->Load();
    run.Seconds(0.25);
    EXPECT_EQ(g_heard, (Heard{"load failed 503", "load failed 503"}));
    EXPECT_FALSE(banner->IsLoaded());
    EXPECT_FALSE(inter->IsReady());
    banner->Load();  // the hook is used up
    run.Seconds(0.25);
    EXPECT_TRUE(banner->IsVisible());
}

// Needs its own app because the no-fill setting is given when the app is made. Loading twice shows
// that, unlike the one-shot failure hook, the setting lasts.
TEST(AdsSdkNoFillTest, EveryLoadFailsWithNoFill) {
    testing_support::TestApp t{&NoFill};
    HeadlessRunner run{t.app, 0.02};
    auto& sdk = t.app.Get<AdsSdk>();
    g_heard.clear();
    sdk.Initialize("0123abcde");
    run.Seconds(0.15);
    auto inter = sdk.CreateInterstitial("interunit0000001");
    inter->OnLoadFailed.Subscribe(&HeardLoadFailed);
    for (int i = 0; i < 2; ++i) {
        inter->Load();
        run.Seconds(0.25);
    }
    EXPECT_EQ(g_heard, (Heard{"load failed 204", "load failed 204"}));
}

// Walks one interstitial through its whole life. Showing it unloaded fails with 425; after a load
// it opens, and opening uses the advert up, so after closing it is back to 425 until another load.
TEST_F(AdsSdkTest, InterstitialOpensOnceClosesAndNeedsANewLoad) {
    Start();
    auto inter = Interstitial();
    inter->Show();
    run.Frames(1);
    EXPECT_EQ(g_heard, Heard{"display failed 425"});
    inter->Load();
    run.Seconds(0.25);
    EXPECT_TRUE(inter->IsReady());
    inter->Show();
    EXPECT_TRUE(inter->IsOpen());
    // Ready means loaded and not yet shown, so it ends the moment the advert opens.
    EXPECT_FALSE(inter->IsReady());
    EXPECT_EQ(sdk.OpenInterstitial(), inter.Get());
    inter->Click();
    inter->ReviseInfo(0.25);
    run.Frames(1);
    // The list is not cleared, so the early failure stays at its front. The revenue goes through
    // to_string on both sides, which keeps its six decimals equal.
    EXPECT_EQ(g_heard, (Heard{"display failed 425", "loaded sim-1", "displayed", "clicked",
                              "info " + std::to_string(0.25)}));
    EXPECT_TRUE(inter->Close());
    // Only the first Close does anything; a repeat answers false.
    EXPECT_FALSE(inter->Close());
    EXPECT_EQ(sdk.OpenInterstitial(), nullptr);
    run.Frames(1);
    EXPECT_EQ(g_heard.back(), "closed");
    inter->Show();
    run.Frames(1);
    EXPECT_EQ(g_heard.back(), "display failed 425") << "a spent ad was shown again";
}

// The second advert is refused with 423 while the first is open, but the refusal does not use it
// up: it stays ready for a later Show.
TEST_F(AdsSdkTest, OnlyOneInterstitialIsOpenAtATime) {
    Start();
    auto first = Interstitial();
    auto second = Interstitial();
    first->Load();
    second->Load();
    run.Seconds(0.25);
    first->Show();
    second->Show();
    run.Frames(1);
    EXPECT_EQ(g_heard.back(), "display failed 423");
    EXPECT_TRUE(second->IsReady());
}

// Pins the exact text forms, with unset fields at their defaults: an empty placement is still
// printed and revenue has six decimals.
TEST(AdTextTest, PayloadsHaveReadableTextForms) {
    AdInfo info;
    info.adUnitId = "abcdefgh12345678";
    info.format = AdFormat::Interstitial;
    info.creativeId = "sim-7";
    EXPECT_EQ(info.ToString(),
              "[adUnitId: abcdefgh12345678, format: INTERSTITIAL, network: simulated, "
              "creativeId: sim-7, placement: , revenue: 0.000000]");
    EXPECT_EQ((AdError{AdErrorCode::NoFill, "No fill"}.ToString()),
              "[code: 204, message: No fill]");
    EXPECT_EQ(SdkConfiguration{}.ToString(),
              "[countryCode: ZZ, testMode: true, network: simulated]");
}

}  // namespace
