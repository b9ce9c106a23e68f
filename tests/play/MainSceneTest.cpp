// The main menu played headless through its scene file: the greeting, the score box, the
// title's colour cycle, the four buttons and the music object that outlives every load.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MainUIScript.h"
#include "UtilsValues.h"
#include "engine/ads/AdsSdk.h"
#include "engine/ads/AdsTestOptions.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/files/PackagedFiles.h"
#include "engine/platform/AndroidRuntime.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/text/Localization.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiQuery.h"
#include "game/CatalogueFixture.h"
#include "support/FlowProbe.h"
#include "support/TestApp.h"

using namespace engine;

// Reaches the menu's generator so that a test scripts the colour draws.
class MainUIScriptTestPeer {
public:
    // Takes ownership of the generator and drops the one the script held. Call it after the scene
    // is open, since there is no script before that, and before the first frame, which already
    // draws a colour.
    static void SetRandom(MainUIScript& script, std::unique_ptr<Random> random) {
        script.random = std::move(random);
    }
};

namespace {

// The tests compare stored dates with these strings, so the clock is pinned to the first of them
// and does not follow the real day.
constexpr const char* kToday = "2026-12-27";
constexpr const char* kYesterday = "2026-12-26";

class MainSceneTest : public testing::Test {
protected:
    // Declared first because the runner and the store below both refer to its application: members
    // are built in this order and destroyed in reverse.
    testing_support::TestApp t{&testing_support::QuickAds};
    HeadlessRunner run{t.app, 1.0 / 60};
    PreferenceStore& store = t.app.Get<PreferenceStore>();

    // Only the fixture's own application gets this date; the extra ones that some tests create
    // keep their own clock.
    void SetUp() override { t.app.Clock().SetDate(kToday); }

    // Opens the menu and runs its first frame (the steps before it and the first colour).
    void Open() {
        // A failed ASSERT here leaves only this helper, so the calling test still goes on to its
        // next line.
        ASSERT_TRUE(t.app.Scenes().OpenFirst("MainScene"));
        run.Frames(1);
    }
    // Nothing is checked for null on the way, so a scene with this canvas and script must be open
    // before the call.
    MainUIScript& Script() {
        return *ActiveScene().FindPath("Canvas")->GetComponent<MainUIScript>();
    }
    // A missing label gives a marker text with the object's name, so the comparison fails with a
    // readable message instead of a null access.
    std::string LabelText(const char* object) {
        TextLabel* label = FirstTextLabel(FindObject(object));
        return label ? label->text : "<no label " + std::string(object) + ">";
    }
    std::string Text(const char* key) { return t.app.Get<Localization>().Get("UI_Text", key); }
    bool Logged(const std::string& prefix) { return t.app.Log().ContainsPrefix(prefix); }
};

TEST_F(MainSceneTest, TheGreetingNamesTheStoredPlayerOrTheFilmBuff) {
    struct Case {
        const char* name;  // null: nothing stored
        const char* number;
        const char* greeting;
    };
    // A null leaves the key unset, which is not the same as storing an empty string: an empty name
    // with number 7 still gets the personal greeting, while a name without a number does not.
    const Case cases[] = {
        {"Brave", "12", "Hello, Brave (12)\n"},
        {"Brave", nullptr, "Hello, film buff\n"},  // no number: the first start failed
        {nullptr, nullptr, "Hello, film buff\n"},
        {"", "7", "Hello,  (7)\n"},  // a number with an empty name
        {"<b>Bo</b>", "3", "Hello, <b>Bo</b> (3)\n"},
    };
    for (const Case& c : cases) {
        // Each case gets its own application, so a name or number stored by one row cannot reach
        // the next.
        testing_support::TestApp fresh{&testing_support::QuickAds};
        auto& prefs = fresh.app.Get<PreferenceStore>();
        if (c.name)
            prefs.SetString("username", c.name);
        if (c.number)
            prefs.SetString("usernumber", c.number);
        ASSERT_TRUE(fresh.app.Scenes().OpenFirst("MainScene"));
        HeadlessRunner{fresh.app}.Frames(1);
        TextLabel* label = FirstTextLabel(FindObject("UsernameText"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, c.greeting) << (c.name ? c.name : "(none)");
        EXPECT_FALSE(label->richText) << "a player's name is shown as typed";
    }
}

TEST_F(MainSceneTest, WithoutAnAllTimeBestTheScoreBoxIsHiddenAndAStaleDayIsStillReset) {
    store.SetInt("HighScoreDay", 9);
    store.SetString("HighScoreDayDate", kYesterday);
    SceneObject* box = nullptr;
    ASSERT_TRUE(t.app.Scenes().OpenFirst("MainScene"));
    // The box is looked up before the first frame, while it can still be found; the pointer then
    // lets the test see that the frame has hidden it.
    box = FindObject("ImageScore");
    ASSERT_NE(box, nullptr);
    run.Frames(1);
    EXPECT_FALSE(box->ActiveSelf());
    // The stored day was yesterday, so the first frame moves the date to today and turns the daily
    // 9 into 0, even though the box that would show it is hidden.
    EXPECT_EQ(store.GetString("HighScoreDayDate"), kToday);
    EXPECT_EQ(store.GetInt("HighScoreDay"), 0);
    EXPECT_TRUE(store.HasKey("HighScore")) << "the all-time default is written back";
    EXPECT_TRUE(t.app.Log().Texts(LogLevel::Error).empty());
}

TEST_F(MainSceneTest, OnANewDayTheScoreBoxShowsTheAllTimeBestAndTodaysAsZero) {
    store.SetInt("HighScore", 42);
    store.SetInt("HighScoreDay", 30);
    store.SetString("HighScoreDayDate", kYesterday);
    Open();
    ASSERT_NE(FindObject("ImageScore"), nullptr) << "shown";
    // Yesterday's 30 is gone, while the all-time 42 does not depend on the date.
    EXPECT_EQ(LabelText("HighScoreText"), "Highest score: 42\nToday's highest score: 0");
    EXPECT_EQ(store.GetString("HighScoreDayDate"), kToday);

    // Later that day, with a better daily score stored.
    store.SetInt("HighScoreDay", 7);
    // The stored date is already today's from the first opening, so this second pass keeps the 7
    // instead of resetting it.
    t.app.Scenes().Load("MainScene");
    run.Frames(2);
    EXPECT_EQ(LabelText("HighScoreText"), "Highest score: 42\nToday's highest score: 7");
}

TEST_F(MainSceneTest, TheTitleTakesADrawnColourAtOnceAndEveryTwoSeconds) {
    ASSERT_TRUE(t.app.Scenes().OpenFirst("MainScene"));
    auto scripted =
        std::make_unique<catalogue_testing::ScriptedRandom>(std::vector<int>{3, 3, 14, 1});
    // Ownership moves to the script on the next line; this plain pointer stays usable only while
    // the script keeps that generator.
    auto* draws = scripted.get();
    MainUIScriptTestPeer::SetRandom(Script(), std::move(scripted));
    TextLabel* title = FirstTextLabel(FindObject("TitleText"));
    ASSERT_NE(title, nullptr);
    const auto colours = UtilsValues::GetSelectedColors();
    // Turns the 0 to 255 channels of a palette entry into the 0 to 1 range of the label, so 255
    // becomes 1; alpha is always 1.
    const auto colour = [&](int k) {
        const Color32 c = colours[k];
        return Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1};
    };

    run.Frames(1);
    EXPECT_EQ(title->color, colour(3)) << "the first change comes at once";
    // The draws fall at about 0, 2, 4 and 6 seconds. One frame plus 1.9 seconds is about 1.92,
    // still before the second draw; another 0.2 makes 2.12, just past it, and the two steps of 2
    // seconds below reach 4.12 and 6.12.
    run.Seconds(1.9);
    EXPECT_EQ(draws->ranges.size(), 1u);
    run.Seconds(0.2);
    EXPECT_EQ(title->color, colour(3)) << "the same entry may come twice running";
    ASSERT_EQ(draws->ranges.size(), 2u);
    run.Seconds(2);
    EXPECT_EQ(title->color, colour(14));
    run.Seconds(2);
    EXPECT_EQ(title->color, colour(1));
    // The generator notes the range of each request, so this proves both that there were four
    // draws and that each asked for 25.
    EXPECT_EQ(draws->ranges, (std::vector<int>{25, 25, 25, 25}));
}

TEST_F(MainSceneTest, OpenedWithTimeStoppedTheMenuRestartsTimeAndTheTitleCycles) {
    t.app.GetTime().SetTimeScale(0);  // as the quiz's end menu leaves it
    ASSERT_TRUE(t.app.Scenes().OpenFirst("MainScene"));
    auto scripted = std::make_unique<catalogue_testing::ScriptedRandom>(std::vector<int>{2, 5});
    auto* draws = scripted.get();
    MainUIScriptTestPeer::SetRandom(Script(), std::move(scripted));
    run.Frames(1);
    EXPECT_EQ(t.app.GetTime().TimeScale(), 1);
    run.Seconds(2.1);
    // The second draw needs the clock to run: with the scale left at 0, the two seconds would not
    // pass for the title.
    EXPECT_EQ(draws->ranges.size(), 2u);
    // This is entry 5, the second scripted value, so the colour did change after the first draw of
    // 2.
    EXPECT_EQ(FirstTextLabel(FindObject("TitleText"))->color, (Color{1, 0, 1, 1}));
}

TEST_F(MainSceneTest, TheMenuAppliesTheStoredLanguageSoundAndFrameRateAndAsksForTheBanner) {
    store.SetInt("Localization", 1);
    store.SetInt("Sound", 0);
    // Starts from a rate other than the expected 60, so the check below can only pass if the menu
    // sets it.
    t.app.GetTime().SetTargetFrameRate(120);
    Open();
    EXPECT_EQ(t.app.GetTime().TargetFrameRate(), 60);
    EXPECT_EQ(t.app.Get<Localization>().SelectedIndex(), 1);
    EXPECT_TRUE(AudioListener::Current().Paused());
    EXPECT_EQ(LabelText("UsernameText"), "Привет, киноман\n");
    run.Frames(1);
    EXPECT_EQ(LabelText("PlayButton"), "Играть") << "the captions follow the language";
    // The banner arrives some frames after it is asked for, so the test polls up to a limit rather
    // than looking once.
    ASSERT_TRUE(run.Until([] { return !ads::AdsSdk::Current().VisibleBanners().empty(); }, 120));
}

TEST_F(MainSceneTest, SoundSwitchedOnResumesAListenerThatWasPaused) {
    store.SetInt("Sound", 1);
    // Paused beforehand, so that the menu has to resume the listener for the check to pass.
    AudioListener::Current().SetPaused(true);
    Open();
    EXPECT_FALSE(AudioListener::Current().Paused());
}

TEST_F(MainSceneTest, AStoredLanguageWithoutALocaleIsLoggedAndTheMenuStillWorks) {
    store.SetInt("Localization", 5);
    Open();
    EXPECT_TRUE(Logged("Localization: no locale at index 5"));
    // With no locale for index 5 the greeting is still the English one.
    EXPECT_EQ(LabelText("UsernameText"), "Hello, film buff\n");
    EXPECT_TRUE(ui::ClickObject("SettingsButton"));
}

TEST_F(MainSceneTest, EachButtonLoadsItsScene) {
    struct Case {
        const char* button;
        const char* scene;
    };
    const Case cases[] = {{"PlayButton", "GameScene"},
                          {"LeaderboardButton", "LeaderboardScene"},
                          {"SettingsButton", "SettingsScene"}};
    for (const Case& c : cases) {
        testing_support::TestApp fresh{&testing_support::QuickAds};
        HeadlessRunner frames{fresh.app};
        ASSERT_TRUE(fresh.app.Scenes().OpenFirst("MainScene"));
        frames.Frames(1);
        ASSERT_TRUE(ui::ClickObject(c.button)) << c.button;
        // The click alone is not enough: the new scene is checked after a frame has run.
        frames.Frames(1);
        EXPECT_EQ(fresh.app.Scenes().ActiveName(), c.scene) << c.button;
    }
}

TEST_F(MainSceneTest, ExitQuitsOnTheDesktopAndGoesToTheBackgroundOnAndroid) {
    Open();
    ASSERT_TRUE(ui::ClickObject("ExitButton"));
    EXPECT_TRUE(t.app.QuitRequested());
    EXPECT_TRUE(t.app.Get<AndroidRuntime>().MoveTaskToBackCalls().empty());

    // A second application is needed because the first one already has its quit request set.
    testing_support::TestApp phone{&testing_support::QuickAds};
    // Set before the scene opens, so the menu sees Android from its start.
    phone.app.Get<PackagedFiles>().SetPlatform(Platform::Android);
    ASSERT_TRUE(phone.app.Scenes().OpenFirst("MainScene"));
    HeadlessRunner{phone.app}.Frames(1);
    ASSERT_TRUE(ui::ClickObject("ExitButton"));
    // Exactly one call, with true, which on Android lets the task go to the back even when the
    // activity is not its root.
    EXPECT_EQ(phone.app.Get<AndroidRuntime>().MoveTaskToBackCalls(), (std::vector<bool>{true}));
    EXPECT_FALSE(phone.app.QuitRequested()) << "the application keeps running";
    HeadlessRunner{phone.app}.Frames(1);
    EXPECT_EQ(phone.app.Scenes().ActiveName(), "MainScene");
}

using testing_support::MusicObjects;

TEST_F(MainSceneTest, TheMusicObjectIsKeptOnceAndPlaysOnThroughEveryLoad) {
    Open();
    auto music = MusicObjects(t.app);
    ASSERT_EQ(music.size(), 1u);
    // Remembers the first source, so that after each load the test can tell the same object from a
    // new one that merely looks alike.
    Handle<AudioSource> source(music[0]->GetComponent<AudioSource>());
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(music[0]->KeptAcrossLoads());

    // Going back to the menu, directly and by way of the settings, is where a second music object
    // could appear. The count shows there is still one, and the comparison with the first source
    // shows it was not replaced.
    for (const char* scene : {"MainScene", "SettingsScene", "MainScene"}) {
        t.app.Scenes().Load(scene);
        run.Frames(2);
        ASSERT_EQ(t.app.Scenes().ActiveName(), scene);
        music = MusicObjects(t.app);
        ASSERT_EQ(music.size(), 1u) << "after loading " << scene;
        EXPECT_EQ(music[0]->GetComponent<AudioSource>(), source.Get()) << "the first one plays on";
        EXPECT_TRUE(source->IsPlaying());
    }
}

}  // namespace
