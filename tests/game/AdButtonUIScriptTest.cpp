/*
 * Runs the advert button's script in a headless application and checks when the button is offered,
 * what its label says and which day a press stores. The tests build a small canvas scene with
 * OpenScreen, start the adverts with Ads::Show and step frames until the button turns active.
 * OpenScreen fills the script, button and image handles, so it has to run before they are used,
 * and a second call points them at the new scene's objects. The clock is fixed at kToday, which
 * lets a stored day be compared with a known date.
 */
#include "AdButtonUIScript.h"

#include <gtest/gtest.h>

#include <string>

#include "Ads.h"
#include "UtilsValues.h"
#include "engine/ads/AdsSdk.h"
#include "engine/ads/AdsTestOptions.h"
#include "engine/core/Scene.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiInput.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

constexpr const char* kToday = "2026-12-27";
constexpr const char* kYesterday = "2026-12-26";

// The runner holds the application made just before it, so t has to stay declared first.
struct AdButtonTest : ::testing::Test {
    testing_support::TestApp t{&testing_support::QuickAds};
    HeadlessRunner run{t.app, 0.02};
    Handle<AdButtonUIScript> script;
    Handle<SceneObject> button;
    Handle<SceneObject> image;

    void SetUp() override { t.app.Clock().SetDate(kToday); }

    // A screen with the advert button, its label and the "no waiting" image; the script sits
    // on the canvas, which stays active while the button is hidden.
    void OpenScreen(bool withImage = true) {
        t.app.Scenes().OpenEmpty("MainScene");
        SceneObject& canvas = CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& b = canvas.CreateChild("AdButton");
        b.AddComponent<RectTransform>().sizeDelta = {600, 150};
        b.AddComponent<Image>();
        b.CreateChild("Label").AddComponent<TextLabel>().text = "layout text";
        // The script is added before the Button because the press listener captures a reference to
        // it.
        auto& s = canvas.AddComponent<AdButtonUIScript>();
        b.AddComponent<Button>().onClick.AddListener([&s] { s.ShowAd(); });
        s.adButton = Handle<SceneObject>(&b);
        if (withImage) {
            SceneObject& i = canvas.CreateChild("ImageRemoved");
            i.AddComponent<RectTransform>().anchoredPosition = {0, 400};
            i.AddComponent<Image>();
            s.imageRemoved = Handle<SceneObject>(&i);
            image = Handle<SceneObject>(&i);
        }
        script = Handle<AdButtonUIScript>(&s);
        button = Handle<SceneObject>(&b);
        // The script's fields are set by now, so its first frame finds them. The first test relies
        // on the button being hidden after this frame.
        run.Frames(1);
    }
    bool WaitForButton() {
        return run.Until([&] { return button->ActiveSelf(); }, 100);
    }
    // The true argument lets the label be found while the button is inactive, as the test without
    // a loaded interstitial needs.
    std::string Label() const { return button->GetComponentInChildren<TextLabel>(true)->text; }
    std::string Text(const char* key) { return t.app.Get<Localization>().Get("UI_Text", key); }
    // SetRemoveWaitingDay takes no day, so the clock is moved to the wanted day and back:
    // StoreDay(kYesterday) stores 2026-12-26 and leaves the clock at 2026-12-27.
    void StoreDay(const char* day) {
        t.app.Clock().SetDate(day);
        UtilsValues::SetRemoveWaitingDay();
        t.app.Clock().SetDate(kToday);
    }
};

TEST_F(AdButtonTest, OfferedOncePressedAndOfferedAgainAfterTheAdvertCloses) {
    // If both keys gave the same text, the label checks below could not tell the two states apart.
    ASSERT_NE(Text("remove.waiting"), Text("support.the.game"));
    OpenScreen();
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_FALSE(image->ActiveSelf());
    Ads::Show();
    ASSERT_TRUE(WaitForButton());
    EXPECT_EQ(Label(), Text("remove.waiting"));

    ASSERT_TRUE(ui::ClickObject("AdButton"));
    EXPECT_EQ(UtilsValues::GetRemoveWaitingDay(), std::optional<std::string>(kToday))
        << "the day is granted at the press";
    EXPECT_TRUE(image->ActiveSelf());
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_FALSE(Ads::InterstitialLoaded());
    // Two seconds are far longer than a quick load, so a button offered before the close would
    // show up here.
    run.Seconds(2);
    ASSERT_NE(engine::ads::AdsSdk::Current().OpenInterstitial(), nullptr);
    EXPECT_FALSE(button->ActiveSelf()) << "offered again while the advert is open";

    ASSERT_TRUE(ui::ClickObject("AdsInterstitialClose"));
    ASSERT_TRUE(WaitForButton());
    EXPECT_EQ(Label(), Text("support.the.game"));
}

// What a new screen shows for the day stored before it opened.
struct DayCase {
    const char* name;
    const char* storedDay;  // null: never pressed
    bool imageShown;
    const char* key;
};

class AdButtonDayTest : public AdButtonTest, public ::testing::WithParamInterface<DayCase> {};

TEST_P(AdButtonDayTest, ReadsTheStoredDayWhenItStarts) {
    const DayCase c = GetParam();
    if (c.storedDay)
        StoreDay(c.storedDay);
    // The stored day has to be in place before this call, because the script reads it when it
    // starts.
    OpenScreen();
    EXPECT_EQ(image->ActiveSelf(), c.imageShown);
    Ads::Show();
    ASSERT_TRUE(WaitForButton());
    EXPECT_EQ(Label(), Text(c.key));
}

// A day counts only if it equals the current one: yesterday's grant gives the same screen as no
// grant.
INSTANTIATE_TEST_SUITE_P(
    Days, AdButtonDayTest,
    ::testing::Values(DayCase{"NeverPressed", nullptr, false, "remove.waiting"},
                      DayCase{"PressedToday", kToday, true, "support.the.game"},
                      DayCase{"PressedYesterday", kYesterday, false, "remove.waiting"}),
    [](const auto& info) { return std::string(info.param.name); });

// The grant is made on the 27th and the clock then moves to the 28th. The open screen keeps its
// granted label, while a new screen compares the days again and drops the old one.
TEST_F(AdButtonTest, AGrantKeepsItsLabelPastMidnightUntilTheScreenOpensAgain) {
    OpenScreen();
    Ads::Show();
    ASSERT_TRUE(WaitForButton());
    script->ShowAd();
    t.app.Clock().SetDate("2026-12-28");
    engine::ads::AdsSdk::Current().OpenInterstitial()->Close();
    ASSERT_TRUE(WaitForButton());
    EXPECT_EQ(Label(), Text("support.the.game"));

    OpenScreen();  // a new load of the scene on the new day
    EXPECT_FALSE(image->ActiveSelf());
    EXPECT_EQ(UtilsValues::GetRemoveWaitingDay(), std::nullopt);
    // No Ads::Show is needed here: the loaded state belongs to Ads, not to the scene, and outlives
    // the change of screen.
    ASSERT_TRUE(WaitForButton()) << "the loaded interstitial is offered at once";
    EXPECT_EQ(Label(), Text("remove.waiting"));
}

TEST_F(AdButtonTest, PressingOnAGrantedDayStoresTheSameDayAgain) {
    StoreDay(kToday);
    OpenScreen(false);
    Ads::Show();
    ASSERT_TRUE(WaitForButton());
    script->ShowAd();  // no image: every step runs without it
    EXPECT_EQ(UtilsValues::GetRemoveWaitingDay(), std::optional<std::string>(kToday));
    EXPECT_FALSE(button->ActiveSelf());
}

TEST_F(AdButtonTest, TheLabelIsInTheLanguageSelectedWhenTheButtonTurnsVisible) {
    OpenScreen();
    Ads::Show();
    // The language changes after the load was requested but before the button appears, which shows
    // that the text is looked up at that later moment.
    t.app.Get<Localization>().SelectLocale(1);
    ASSERT_TRUE(WaitForButton());
    EXPECT_EQ(Label(), t.app.Get<Localization>().Get("UI_Text", "remove.waiting"));
    // Guards against locale 1 falling back to the English text, which would let the check above
    // pass for the wrong reason.
    EXPECT_NE(Label(), "Skip the waiting today");
    t.app.Get<Localization>().SelectLocale(0);
    run.Frames(3);
    // Text now answers in locale 0, so a label that differs from it has kept the text it was given
    // on appearing.
    EXPECT_NE(Label(), Text("remove.waiting")) << "a visible button's label changed";
}

TEST_F(AdButtonTest, StaysHiddenWhenNoInterstitialLoads) {
    // The failure is armed before Show, since it applies to the next interstitial load.
    t.app.Get<engine::ads::AdsSdk>().Network().FailNextLoad(engine::ads::AdFormat::Interstitial);
    OpenScreen();
    Ads::Show();
    run.Seconds(3);
    EXPECT_FALSE(button->ActiveSelf());
    // The untouched layout text shows that the label is written when the button is offered, not
    // when the script starts.
    EXPECT_EQ(Label(), "layout text");
}

TEST_F(AdButtonTest, AMissingButtonIsLoggedNotFatal) {
    t.app.Scenes().OpenEmpty("MainScene");
    CreateObject("Holder").AddComponent<AdButtonUIScript>();
    Ads::Show();
    run.Seconds(1);
    EXPECT_TRUE(t.app.Log().ContainsPrefix("AdButtonUIScript on Holder: adButton is not set"));
}

}  // namespace
