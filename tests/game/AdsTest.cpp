/*
 * Checks the static Ads wrapper against a simulated advert network, from starting the SDK through
 * loading, showing, hiding and closing to the failures of each step. A typical test calls
 * Ads::Show, steps time with AnswerInit and AnswerLoads, and compares the wrapper's private flag
 * pairs, read through AdsProbe, between the steps. Request counters, listener counts and log lines
 * show what reached the SDK and how often. The banner and interstitial objects exist only once the
 * SDK has answered, so the Banner and Interstitial helpers must not be used earlier.
 */
#include "Ads.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "GameScript.h"
#include "engine/ads/AdsTestOptions.h"
#include "engine/core/Scene.h"
#include "support/TestApp.h"

using namespace engine;
using namespace engine::ads;

// Reads the wrapper's private flags for the tests.
class AdsProbe {
public:
    // Holding both flags in one value lets a single EXPECT_EQ check them together, and the stream
    // operator makes a failure print both, for example (0, 1) for a load in progress.
    struct Pair {
        bool done, onProgress;
        bool operator==(const Pair&) const = default;
        friend std::ostream& operator<<(std::ostream& os, const Pair& p) {
            return os << "(" << p.done << ", " << p.onProgress << ")";
        }
    };
    static Pair Sdk() { return {Ads::initializationCompleted, Ads::initializationOnProgress}; }
    static Pair Banner() { return {Ads::bannerLoaded, Ads::bannerOnProgress}; }
    static Pair Interstitial() { return {Ads::interstitialLoaded, Ads::interstitialOnProgress}; }
};

namespace {

using Pair = AdsProbe::Pair;
// These are the three states the tests expect: idle or failed, in progress, and finished.
// Finishing has to clear the progress flag, so both flags true would match none of them.
constexpr Pair kNone{false, false};
constexpr Pair kOnProgress{false, true};
constexpr Pair kDone{true, false};

// The members depend on each other in this order: the runner and the SDK come from the
// application, and the network comes from the SDK.
struct AdsTest : ::testing::Test {
    testing_support::TestApp t{&testing_support::QuickAds};
    HeadlessRunner run{t.app, 0.02};
    AdsSdk& sdk = t.app.Get<AdsSdk>();
    SimulatedNetwork& net = sdk.Network();

    // MainScene is a scene where a loaded banner is shown whatever menuMode says, so tests that
    // expect a visible banner need not set that flag.
    void SetUp() override { t.app.Scenes().OpenEmpty("MainScene"); }

    // The SDK answers after 0.1 s, loads after 0.2 s more.
    void AnswerInit() { run.Seconds(0.11); }
    // Counts from the SDK's answer, so AnswerInit has to come first. The extra 0.01 s takes the
    // stepped time just past the answer.
    void AnswerLoads() { run.Seconds(0.21); }
    // A failed ASSERT here leaves this helper but not the test that called it.
    void StartAndLoadAll() {
        Ads::Show();
        AnswerInit();
        AnswerLoads();
        ASSERT_EQ(AdsProbe::Banner(), kDone);
        ASSERT_EQ(AdsProbe::Interstitial(), kDone);
    }
    int LinesStarting(const std::string& prefix) {
        int n = 0;
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test, and each match adds 1.
        for (const auto& line : t.app.Log().Texts())
            n += line.rfind(prefix, 0) == 0;
        return n;
    }
    BannerAd& Banner() const { return *Ads::bannerAd.Get(); }
    InterstitialAd& Interstitial() const { return *Ads::interstitialAd.Get(); }
};

TEST_F(AdsTest, ANewProcessStartsWithNothing) {
    EXPECT_EQ(AdsProbe::Sdk(), kNone);
    EXPECT_EQ(AdsProbe::Banner(), kNone);
    EXPECT_EQ(AdsProbe::Interstitial(), kNone);
    EXPECT_FALSE(Ads::bannerAd.Get());
    EXPECT_FALSE(Ads::interstitialAd.Get());
    EXPECT_FALSE(Ads::InterstitialLoaded());
}

TEST_F(AdsTest, FirstShowStartsTheSdkOnceThenBannerAndInterstitialLoad) {
    Ads::Show();
    EXPECT_EQ(AdsProbe::Sdk(), kOnProgress);
    EXPECT_FALSE(Ads::bannerAd.Get()) << "the first Show shows nothing";
    Ads::Show();
    // The progress flag is what stops the second Show from starting the SDK again.
    EXPECT_EQ(sdk.InitializeCalls(), 1) << "a second Show while starting started again";
    AnswerInit();
    EXPECT_EQ(AdsProbe::Sdk(), kDone);
    EXPECT_EQ(AdsProbe::Banner(), kOnProgress);
    EXPECT_EQ(AdsProbe::Interstitial(), kOnProgress);
    // The banner object is created and loading at this point, but it stays invisible until the
    // load is answered, even with displayOnLoad set.
    EXPECT_FALSE(Banner().IsVisible());
    EXPECT_EQ(Banner().Configuration().position, BannerPosition::BottomCentre);
    EXPECT_EQ(Banner().Configuration().size, BannerSize::Standard);
    EXPECT_TRUE(Banner().Configuration().displayOnLoad);
    EXPECT_FALSE(sdk.UserId().has_value());

    Ads::Show();  // while the banner loads: nothing
    AnswerLoads();
    EXPECT_EQ(net.LoadRequests(AdFormat::Banner), 1);
    EXPECT_EQ(AdsProbe::Banner(), kDone);
    EXPECT_EQ(AdsProbe::Interstitial(), kDone);
    EXPECT_TRUE(Banner().IsVisible());
    EXPECT_TRUE(Ads::InterstitialLoaded());
    EXPECT_EQ(sdk.InitializeCalls(), 1);
}

TEST_F(AdsTest, HideThenShowShowsTheLoadedBannerWithoutANewLoad) {
    StartAndLoadAll();
    Ads::Hide();
    EXPECT_FALSE(Banner().IsVisible());
    EXPECT_EQ(AdsProbe::Banner(), kDone) << "hiding keeps the banner loaded";
    Ads::Show();
    EXPECT_TRUE(Banner().IsVisible());
    // One second is five times the load time, so a needless reload would have been requested and
    // counted by now.
    run.Seconds(1);
    EXPECT_EQ(net.LoadRequests(AdFormat::Banner), 1);
}

// The rule on banner load: hidden during play, shown on every menu.
struct RuleCase {
    const char* scene;
    bool menuMode;
    bool shown;
};

class BannerLoadRuleTest : public AdsTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(BannerLoadRuleTest, DecidesOnEveryLoadedEvent) {
    const RuleCase c = GetParam();
    t.app.Scenes().OpenEmpty(c.scene);
    // The flag is static and the rule reads it when the banner loads, so it is set for each case
    // before the loads are answered.
    GameScript::menuMode = c.menuMode;
    Ads::Hide();  // before the object exists: nothing, nothing remembered
    Ads::Show();
    AnswerInit();
    AnswerLoads();
    ASSERT_EQ(AdsProbe::Banner(), kDone);
    EXPECT_EQ(Banner().IsVisible(), c.shown);
    EXPECT_TRUE(
        t.app.Log().ContainsPrefix("[AdsSdk] Received BannerOnAdLoadedEvent With AdInfo: "));
}

// The banner is hidden for just one combination: the scene named exactly GameScene with menuMode
// false. The last row shows that the name is compared with its case.
INSTANTIATE_TEST_SUITE_P(Scenes, BannerLoadRuleTest,
                         ::testing::Values(RuleCase{"GameScene", false, false},
                                           RuleCase{"GameScene", true, true},
                                           RuleCase{"MainScene", false, true},
                                           RuleCase{"MainScene", true, true},
                                           RuleCase{"gamescene", false, true}));

TEST_F(AdsTest, TheSdksOwnRefreshIsRuledLikeAnyLoad) {
    net.bannerRefresh = 1;
    StartAndLoadAll();
    ASSERT_TRUE(Banner().IsVisible());
    // Play starts without a Hide: the next refresh hides it.
    t.app.Scenes().OpenEmpty("GameScene");
    GameScript::menuMode = false;
    // The time covers the 1 s refresh interval and the 0.2 s load, 1.2 s together, and ends before
    // another refresh is due. That gives two requests and two loaded events.
    run.Seconds(1.25);
    EXPECT_EQ(net.LoadRequests(AdFormat::Banner), 2);
    EXPECT_EQ(LinesStarting("[AdsSdk] Received BannerOnAdLoadedEvent"), 2);
    EXPECT_FALSE(Banner().IsVisible());
}

TEST_F(AdsTest, AfterAFailedStartTheNextShowStartsAgainAndSucceedsOnce) {
    // The failure applies to one start, so the second Show below meets a network that answers
    // normally.
    net.FailNextInitialization();
    Ads::Show();
    AnswerInit();
    EXPECT_EQ(AdsProbe::Sdk(), kNone);
    EXPECT_EQ(
        LinesStarting("[AdsSdk] Received SdkInitializationFailedEvent with Error: [code: 503"), 1);
    // Twenty times the answer time passes without a Show, so an automatic retry would have raised
    // the call count.
    run.Seconds(2);
    EXPECT_EQ(sdk.InitializeCalls(), 1) << "a failure retried by itself";
    EXPECT_FALSE(Ads::bannerAd.Get());

    Ads::Show();
    EXPECT_EQ(AdsProbe::Sdk(), kOnProgress);
    AnswerInit();
    // A second start must not subscribe the handlers again. With two listeners each event would be
    // handled and logged twice.
    EXPECT_EQ(sdk.OnInitialized.Count(), 1u);
    EXPECT_EQ(sdk.OnInitializationFailed.Count(), 1u);
    EXPECT_EQ(LinesStarting("[AdsSdk] Received SdkInitializationCompletedEvent with Config: "), 1);
    AnswerLoads();
    EXPECT_EQ(net.LoadRequests(AdFormat::Banner), 1);
    EXPECT_EQ(net.LoadRequests(AdFormat::Interstitial), 1);
    EXPECT_TRUE(Banner().IsVisible());
}

TEST_F(AdsTest, AFailedBannerLoadIsRetriedByTheNextShowOnTheSameObject) {
    net.FailNextLoad(AdFormat::Banner);
    Ads::Show();
    AnswerInit();
    AnswerLoads();
    EXPECT_EQ(AdsProbe::Banner(), kNone);
    EXPECT_EQ(LinesStarting("[AdsSdk] Received BannerOnAdLoadFailedEvent With Error: [code: 503"),
              1);
    // The address is kept to prove that the retry loads on the same object rather than making a
    // new banner, which would need its handlers attached afresh.
    BannerAd* first = Ads::bannerAd.Get().Get();

    Ads::Show();
    EXPECT_EQ(AdsProbe::Banner(), kOnProgress);
    AnswerLoads();
    EXPECT_EQ(AdsProbe::Banner(), kDone);
    EXPECT_EQ(Ads::bannerAd.Get().Get(), first);
    EXPECT_EQ(sdk.BannerCount(), 1u);
    EXPECT_EQ(Banner().OnLoaded.Count(), 1u);
    EXPECT_EQ(LinesStarting("[AdsSdk] Received BannerOnAdLoadedEvent"), 1);
    EXPECT_TRUE(Banner().IsVisible());
}

// Showing and marking as shown are two separate calls: ShowInterstitial opens the advert, and
// InterstitialDisplayed then clears the loaded flag. The next load waits for the close and reuses
// the same interstitial object.
TEST_F(AdsTest, TheInterstitialCyclesThroughPressAndClose) {
    StartAndLoadAll();
    Ads::ShowInterstitial();
    EXPECT_TRUE(Interstitial().IsOpen());
    EXPECT_EQ(AdsProbe::Interstitial(), kDone) << "ShowInterstitial changes no flag itself";
    Ads::InterstitialDisplayed();
    EXPECT_EQ(AdsProbe::Interstitial(), kNone);
    // The SDK's events reach the handlers as frames run, so a frame is stepped before the log is
    // read.
    run.Frames(1);
    EXPECT_EQ(LinesStarting("[AdsSdk] Received InterstitialOnAdDisplayedEvent With AdInfo: "), 1);
    run.Seconds(1);
    EXPECT_EQ(net.LoadRequests(AdFormat::Interstitial), 1) << "loaded again before the close";

    ASSERT_TRUE(Interstitial().Close());
    run.Frames(1);
    EXPECT_EQ(LinesStarting("[AdsSdk] Received InterstitialOnAdClosedEvent With AdInfo: "), 1);
    EXPECT_EQ(AdsProbe::Interstitial(), kOnProgress);
    AnswerLoads();
    EXPECT_TRUE(Ads::InterstitialLoaded());
    EXPECT_EQ(sdk.InterstitialCount(), 1u);
}

TEST_F(AdsTest, InterstitialDisplayedLeavesALoadInProgressRunning) {
    StartAndLoadAll();
    Ads::ShowInterstitial();
    Ads::InterstitialDisplayed();
    Interstitial().Close();
    run.Frames(1);
    ASSERT_EQ(AdsProbe::Interstitial(), kOnProgress);
    // InterstitialDisplayed clears a finished load but must leave one in progress alone. Otherwise
    // the next ShowInterstitial would take the state for idle and request another load.
    Ads::InterstitialDisplayed();
    EXPECT_EQ(AdsProbe::Interstitial(), kOnProgress);
    Ads::ShowInterstitial();  // nothing loaded: the load that runs answers
    AnswerLoads();
    // One request comes from the start and one from the close. The ShowInterstitial above added
    // none, and the finished load does not open the advert by itself.
    EXPECT_EQ(net.LoadRequests(AdFormat::Interstitial), 2);
    EXPECT_FALSE(Interstitial().IsOpen());
}

TEST_F(AdsTest, ShowInterstitialWithNothingLoadedLoadsOrStartsTheSdk) {
    // With no SDK running, this takes the same road as Ads::Show: the SDK starts first and the
    // interstitial loads once it has answered.
    Ads::ShowInterstitial();
    EXPECT_EQ(AdsProbe::Sdk(), kOnProgress);
    AnswerInit();
    AnswerLoads();
    ASSERT_TRUE(Ads::InterstitialLoaded());
    Ads::ShowInterstitial();
    Ads::InterstitialDisplayed();
    EXPECT_FALSE(Ads::InterstitialLoaded());
    // With the SDK ready and nothing loaded: a load, and nothing shown.
    Interstitial().Close();
    run.Frames(1);
    AnswerLoads();
    // The flags return to idle although the advert was never opened, so the following
    // ShowInterstitial requests a load instead of showing it.
    Ads::InterstitialDisplayed();  // the button's road when the ad was never shown
    Ads::ShowInterstitial();
    EXPECT_FALSE(Interstitial().IsOpen());
    EXPECT_EQ(AdsProbe::Interstitial(), kOnProgress);
}

// Unlike a failed banner, a failed interstitial is not requested again by the next Show, so the
// request count stays at 1 even after five more seconds.
TEST_F(AdsTest, AFailedInterstitialLoadIsNotRetried) {
    net.FailNextLoad(AdFormat::Interstitial);
    Ads::Show();
    AnswerInit();
    AnswerLoads();
    EXPECT_EQ(AdsProbe::Interstitial(), kNone);
    EXPECT_EQ(LinesStarting("[AdsSdk] Received InterstitialOnAdLoadFailedEvent With Error: "), 1);
    Ads::Hide();
    Ads::Show();
    run.Seconds(5);
    EXPECT_FALSE(Ads::InterstitialLoaded());
    EXPECT_EQ(net.LoadRequests(AdFormat::Interstitial), 1);
}

TEST_F(AdsTest, EveryHandlerWritesItsLine) {
    StartAndLoadAll();
    // Both texts are taken before the events are raised. The expected lines reuse them, also after
    // ReviseInfo(0), so that call has to leave the interstitial's text as it was.
    const std::string b = Banner().Info().ToString();
    const std::string i = Interstitial().Info().ToString();
    Banner().Click();
    Banner().Expand();
    Banner().Collapse();
    // The banner is hidden first so that the Show below makes a new display attempt, which the
    // armed failure then turns into an error event.
    Banner().Hide();
    net.FailNextDisplay(AdFormat::Banner);
    Banner().Show();
    Interstitial().ReviseInfo(0);
    Ads::ShowInterstitial();
    Interstitial().Click();
    // InterstitialDisplayed was not called, so the wrapper still counts the advert as loaded and
    // passes the call on to the SDK. That produces error 425 instead of a new load.
    Ads::ShowInterstitial();  // the ad is spent: a display failure
    run.Frames(1);
    const std::string notReady = "[code: 425, message: No ad is loaded]";
    const std::string failed = "[code: 503, message: Display failed (simulated)]";
    for (const std::string& line : {
             "[AdsSdk] Received BannerOnAdDisplayedEvent With AdInfo: " + b,
             "[AdsSdk] Received BannerOnAdClickedEvent With AdInfo: " + b,
             "[AdsSdk] Received BannerOnAdLeftApplicationEvent With AdInfo: " + b,
             "[AdsSdk] Received BannerOnAdExpandedEvent With AdInfo: " + b,
             "[AdsSdk] Received BannerOnAdCollapsedEvent With AdInfo: " + b,
             "[AdsSdk] Received BannerOnAdDisplayFailedEvent With AdInfo: " + b +
                 " and Error: " + failed,
             "[AdsSdk] Received InterstitialOnAdInfoChangedEvent With AdInfo: " + i,
             "[AdsSdk] Received InterstitialOnAdDisplayedEvent With AdInfo: " + i,
             "[AdsSdk] Received InterstitialOnAdClickedEvent With AdInfo: " + i,
             "[AdsSdk] Received InterstitialOnAdDisplayFailedEvent With AdInfo: " + i +
                 " and Error: " + notReady,
         }) {
        EXPECT_TRUE(t.app.Log().Contains(line)) << line;
    }
}

// The account keys come from a settings file; a bad one means no adverts, never a crash.
struct KeysCase {
    const char* name;
    const char* content;  // null: no file
    const char* error;
};

class AdsKeysTest : public AdsTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(AdsKeysTest, ABadFileMeansNoAdverts) {
    const KeysCase c = GetParam();
    const auto root = t.dir.Path() / "assets";
    // The folder is made for every case, so in the Missing case just the file itself is absent.
    std::filesystem::create_directories(root / "Settings");
    if (c.content)
        std::ofstream(root / "Settings" / "ads.json") << c.content;
    // The root has to change before the first Ads call, because the keys are read on first use.
    t.app.MutableOptions().assetsRoot = root;

    // Three calls that each need the keys must leave one error line: a failed read is remembered
    // and not repeated.
    Ads::Show();
    Ads::ShowInterstitial();
    Ads::Show();
    run.Seconds(1);
    EXPECT_EQ(sdk.InitializeCalls(), 0);
    EXPECT_EQ(AdsProbe::Sdk(), kNone);
    EXPECT_FALSE(Ads::InterstitialLoaded());
    const auto errors = t.app.Log().Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << "read once";
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
}

// The rows cover a missing file, broken JSON, an absent key and values of the wrong form or type.
// The number in the last row is not converted to text, so it is reported like a missing key.
INSTANTIATE_TEST_SUITE_P(
    Files, AdsKeysTest,
    ::testing::Values(KeysCase{"Missing", nullptr, "cannot be read"},
                      KeysCase{"NotJson", "{appKey:", "is not a JSON object"},
                      KeysCase{"NoBanner",
                               R"({"appKey":"0123abcde","interstitialUnitId":"abcdefgh12345678"})",
                               "has no text \"bannerUnitId\""},
                      KeysCase{"UpperCaseKey",
                               R"({"appKey":"0123ABCDE","bannerUnitId":"abcdefgh12345678",
                     "interstitialUnitId":"abcdefgh12345678"})",
                               "malformed \"appKey\""},
                      KeysCase{"ShortUnit",
                               R"({"appKey":"0123abcde","bannerUnitId":"abcdefgh12345678",
                     "interstitialUnitId":"abc"})",
                               "malformed \"interstitialUnitId\""},
                      KeysCase{"NumberKey",
                               R"({"appKey":123456789,"bannerUnitId":"abcdefgh12345678",
                     "interstitialUnitId":"abcdefgh12345678"})",
                               "has no text \"appKey\""}),
    [](const auto& info) { return std::string(info.param.name); });

// This test does not use the AdsTest fixture, whose application would live for the whole test.
// Here the first one has to be destroyed before the second is made.
TEST(AdsProcessTest, ANewApplicationForgetsEverything) {
    {
        testing_support::TestApp t{&testing_support::QuickAds};
        HeadlessRunner run{t.app, 0.02};
        Ads::Show();
        // Half a second covers the 0.1 s start and the 0.2 s load, so there is loaded state to
        // forget.
        run.Seconds(0.5);
        ASSERT_TRUE(Ads::InterstitialLoaded());
    }
    testing_support::TestApp t{&testing_support::QuickAds};
    EXPECT_EQ(AdsProbe::Sdk(), kNone);
    EXPECT_EQ(AdsProbe::Banner(), kNone);
    EXPECT_FALSE(Ads::bannerAd.Get());
    EXPECT_FALSE(Ads::interstitialAd.Get());
}

}  // namespace
