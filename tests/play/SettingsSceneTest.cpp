// The settings screen played headless through its scene file: the stored choices, the
// disabled button of each current choice, the language and sound switches and the way back.
#include <gtest/gtest.h>

#include <string>

#include "engine/ads/AdsTestOptions.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiQuery.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

// Drives the settings screen by object name and checks each press in three places: the labels and
// buttons on screen, the live language and audio state, and the preference file. GoogleTest builds
// a new fixture for each test, so every test starts its own application. A test that needs a
// stored choice puts it in `store` before calling Open(), which loads the scene and runs one
// frame.
class SettingsSceneTest : public testing::Test {
protected:
    // Declared first because `run` and `store` are both initialised from `t.app`, and members are
    // built in declaration order.
    testing_support::TestApp t{&testing_support::QuickAds};
    HeadlessRunner run{t.app, 1.0 / 60};
    PreferenceStore& store = t.app.Get<PreferenceStore>();

    void Open() {
        ASSERT_TRUE(t.app.Scenes().OpenFirst("SettingsScene"));
        run.Frames(1);
    }
    // A name not found in the scene counts as disabled; an object that is found must carry a
    // Button.
    bool Enabled(const char* button) {
        SceneObject* o = FindObject(button);
        return o && o->GetComponent<Button>()->IsInteractableInHierarchy();
    }
    // With no label the result names the object, so a failed comparison tells which one was
    // missing.
    std::string LabelText(const char* object) {
        TextLabel* label = FirstTextLabel(FindObject(object));
        return label ? label->text : "<no label " + std::string(object) + ">";
    }
    // What another process would read: only saved values reach the file.
    int Saved(const char* key) {
        return PreferenceStore(t.dir.Path() / "prefs.sqlite").GetInt(key);
    }
    bool SavedKey(const char* key) {
        return PreferenceStore(t.dir.Path() / "prefs.sqlite").HasKey(key);
    }
};

const std::string kVersion = CINECUBE_VERSION_NAME;

TEST_F(SettingsSceneTest, WithTheDefaultsEnglishAndSoundOnAreTheCurrentChoices) {
    Open();
    EXPECT_FALSE(Enabled("EnglishButton"));
    EXPECT_TRUE(Enabled("RussianButton"));
    EXPECT_FALSE(Enabled("SoundOnButton"));
    EXPECT_TRUE(Enabled("SoundOffButton"));
    EXPECT_FALSE(AudioListener::Current().Paused());
    EXPECT_EQ(LabelText("LanguageText"), "Language");
    EXPECT_EQ(LabelText("SoundText"), "Sound");
    EXPECT_EQ(LabelText("VersionText"), "Game version: " + kVersion);
    // With an empty version the label check above would pass on the bare prefix.
    EXPECT_FALSE(kVersion.empty());
    EXPECT_EQ(t.app.GetTime().TargetFrameRate(), 60);
    EXPECT_TRUE(SavedKey("Localization") && SavedKey("Sound")) << "the defaults are written back";
    EXPECT_EQ(Saved("Sound"), 1);
    EXPECT_FALSE(ui::ClickObject("EnglishButton")) << "the current choice cannot be pressed";
    EXPECT_TRUE(t.app.Log().Texts(LogLevel::Error).empty());
}

TEST_F(SettingsSceneTest, TheRussianButtonSwitchesTheScreenAtOnceAndIsStored) {
    Open();
    ASSERT_TRUE(ui::ClickObject("RussianButton"));
    EXPECT_FALSE(Enabled("RussianButton"));
    EXPECT_TRUE(Enabled("EnglishButton"));
    // No frame has run since the click, so the index, these three labels and the saved value must
    // all change within the click itself.
    EXPECT_EQ(t.app.Get<Localization>().SelectedIndex(), 1);
    EXPECT_EQ(LabelText("LanguageText"), "Язык");
    EXPECT_EQ(LabelText("SoundText"), "Звук");
    EXPECT_EQ(LabelText("VersionText"), "Версия игры: " + kVersion);
    EXPECT_EQ(Saved("Localization"), 1);
    run.Frames(1);
    EXPECT_EQ(LabelText("BackButton"), "Назад") << "the captions follow in the next frame";
    EXPECT_EQ(LabelText("SoundOffButton"), "Выкл.");

    ASSERT_TRUE(ui::ClickObject("EnglishButton"));
    EXPECT_EQ(LabelText("LanguageText"), "Language");
    EXPECT_EQ(Saved("Localization"), 0);
}

TEST_F(SettingsSceneTest, SoundOffSilencesAtOnceIsStoredAndTheMainMenuKeepsItOff) {
    Open();
    ASSERT_TRUE(ui::ClickObject("SoundOffButton"));
    EXPECT_TRUE(AudioListener::Current().Paused());
    EXPECT_FALSE(Enabled("SoundOffButton"));
    EXPECT_TRUE(Enabled("SoundOnButton"));
    EXPECT_EQ(Saved("Sound"), 0);

    ASSERT_TRUE(ui::ClickObject("BackButton"));
    // The menu needs frames to load before its state can be checked and its buttons clicked.
    run.Frames(2);
    ASSERT_EQ(t.app.Scenes().ActiveName(), "MainScene");
    EXPECT_TRUE(AudioListener::Current().Paused());

    ASSERT_TRUE(ui::ClickObject("SettingsButton"));
    run.Frames(2);
    // The current choice refuses clicks, so this press also shows that the reopened screen took up
    // the stored 0.
    ASSERT_TRUE(ui::ClickObject("SoundOnButton"));
    EXPECT_FALSE(AudioListener::Current().Paused());
    EXPECT_EQ(Saved("Sound"), 1);
}

TEST_F(SettingsSceneTest, AStoredLanguageWithoutALocaleIsLoggedAndBothLanguagesStayOffered) {
    // English is index 0 and Russian 1, so 7 matches neither button and neither is disabled; the
    // texts stay English.
    store.SetInt("Localization", 7);
    Open();
    EXPECT_TRUE(t.app.Log().ContainsPrefix("Localization: no locale at index 7"));
    EXPECT_TRUE(Enabled("EnglishButton"));
    EXPECT_TRUE(Enabled("RussianButton"));
    EXPECT_EQ(LabelText("LanguageText"), "Language");
    ASSERT_TRUE(ui::ClickObject("RussianButton"));
    // Choosing a language replaces the unusable 7 with a valid index.
    EXPECT_EQ(Saved("Localization"), 1);
}

}  // namespace
