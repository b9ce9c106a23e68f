// The menu screens' scripts and the music object on scenes built in code, for what the scene
// files never show: objects that are missing, and a kept music object that has gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MainUIScript.h"
#include "PersistentAudioScript.h"
#include "SettingsUIScript.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiQuery.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

// Gives each test an empty scene and a runner that advances it by hand, so nothing runs between
// the steps of a test. The runner is built from the app, so t must stay declared before it.
struct MenuScriptsTest : ::testing::Test {
    testing_support::TestApp t;
    HeadlessRunner run{t.app};
    void SetUp() override { t.app.Scenes().OpenEmpty("Menu"); }
    std::vector<std::string> Errors() { return t.app.Log().Texts(LogLevel::Error); }
};

TEST_F(MenuScriptsTest, TheMainMenuWithoutItsObjectsLogsEachAndKeepsRunning) {
    SceneObject& canvas = CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.CreateChild("TitleText");  // present, but without a label
    SceneObject& box = canvas.CreateChild("ImageScore");
    box.CreateChild("HighScoreText").AddComponent<TextLabel>();
    // The all-time best alone is stored, so the daily score in the label below has to read as 0.
    t.app.Get<PreferenceStore>().SetInt("HighScore", 3);
    canvas.AddComponent<MainUIScript>();
    run.Seconds(4.1);  // three colour changes with nothing to colour
    // The log holds two errors after 4.1 seconds, so a missing object is reported once and not
    // again at each colour change. The score box, which is complete, is filled all the same.
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"MainUIScript: no active object named \"UsernameText\"",
                                        "MainUIScript: \"TitleText\" has no text label"}));
    EXPECT_TRUE(box.ActiveSelf());
    EXPECT_EQ(FirstTextLabel(box)->text, "Highest score: 3\nToday's highest score: 0");

    // A score box that the layout left inactive cannot be found by name.
    box.SetActive(false);
    t.app.Log().ClearCapture();
    // The second script sits on an object outside the canvas, so its lookups go by name through
    // the scene and not through its own children.
    CreateObject("Second").AddComponent<MainUIScript>();
    run.Frames(1);
    // UsernameText is still missing and is reported first, so the error for the score box stands
    // at index 1. The exact count is left open, as TitleText still has no label.
    ASSERT_GE(Errors().size(), 2u);
    EXPECT_EQ(Errors()[1], "MainUIScript: no active object named \"ImageScore\"");
}

TEST_F(MenuScriptsTest, TheSettingsScreenWithoutSomeObjectsWorksWithTheRest) {
    SceneObject& canvas = CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto& language = canvas.CreateChild("LanguageText").AddComponent<TextLabel>();
    auto& russian = canvas.CreateChild("RussianButton").AddComponent<Button>();
    canvas.CreateChild("SoundOffButton");  // no button on it
    canvas.AddComponent<SettingsUIScript>();
    run.Frames(1);
    // The errors come in the order of the lookups, and an object that exists without its button
    // gets a different message from one that is missing.
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "SettingsUIScript: no active object named \"SoundText\"",
                            "SettingsUIScript: no active object named \"EnglishButton\"",
                            "SettingsUIScript: no active object named \"SoundOnButton\"",
                            "SettingsUIScript: \"SoundOffButton\" has no button",
                            "SettingsUIScript: no active object named \"VersionText\""}));
    EXPECT_EQ(language.text, "Language");
    // The Russian button works although the English one is missing: the click changes the label
    // that was found, stores 1 as the localization and makes this button no longer interactable.
    ASSERT_TRUE(russian.Click());
    EXPECT_EQ(language.text, "Язык");
    EXPECT_FALSE(russian.interactable);
    EXPECT_EQ(t.app.Get<PreferenceStore>().GetInt("Localization"), 1);
}

TEST_F(MenuScriptsTest, OnlyALiveMusicObjectKeepsLaterCopiesAway) {
    // Builds a music object and answers a handle, since the object may already be destroyed when
    // the function ends. Such a handle tests false, where a plain reference would dangle. The
    // source gets its clip and its play flag before it is attached, so both are in place when the
    // component joins the object.
    const auto makeMusic = [] {
        SceneObject& o = CreateObject("Music");
        o.AddComponent<PersistentAudio>();
        auto source = std::make_unique<AudioSource>();
        source->clip = "Audio/music.wav";
        source->playOnCreate = true;
        o.Attach(std::move(source));
        return Handle<SceneObject>(o);
    };
    Handle<SceneObject> first = makeMusic();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->KeptAcrossLoads());
    // The object has moved out of the Menu scene into the one that holds kept objects.
    EXPECT_EQ(first->GetScene(), &t.app.Scenes().Kept());

    Handle<SceneObject> copy = makeMusic();
    EXPECT_FALSE(copy) << "a copy removes itself as it is created";
    // The copy's arrival must not interrupt the music that is already playing.
    EXPECT_TRUE(first->GetComponent<AudioSource>()->IsPlaying());

    first->Destroy();  // the engine's live-object test: a destroyed instance counts as none
    Handle<SceneObject> next = makeMusic();
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->KeptAcrossLoads());
}

}  // namespace
