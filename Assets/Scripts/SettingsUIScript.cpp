/*
 * Shows the stored language and sound choices and lets the player change them. OnStart finds the
 * labels and buttons, then applies both stored values through the two Update methods. A click goes
 * through the same Update method and only then stores the value, so opening the screen writes
 * nothing.
 */
#include "SettingsUIScript.h"

#include <functional>
#include <string>

#include "Ads.h"
#include "UiLookup.h"
#include "UtilsValues.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

namespace {

constexpr const char* kScript = "SettingsUIScript";

const engine::Registrar<SettingsUIScript> reg("SettingsUIScript", [](auto& t) {
    t.Method("Exit", &SettingsUIScript::Exit);
});

void SetText(const engine::Handle<engine::TextLabel>& label, const char* key,
             const std::string& suffix = "") {
    if (label) {
        label->text =
            engine::Application::Current().Get<engine::Localization>().Get("UI_Text", key) + suffix;
    }
}

void SetInteractable(const engine::Handle<engine::Button>& button, bool interactable) {
    if (button)
        button->interactable = interactable;
}

// Saved at once, so a choice does not depend on a later save by other code.
void StoreInt(const char* key, int val) {
    auto& store = engine::Application::Current().Get<engine::PreferenceStore>();
    store.SetInt(key, val);
    store.Save();
}

}  // namespace

void SettingsUIScript::OnCreate() {
    engine::Application::Current().GetTime().SetTargetFrameRate(60);
}

void SettingsUIScript::OnStart() {
    Ads::Show();
    // Must come before the two updates, which work on the handles filled here; with empty handles
    // they would change no label or button.
    InitValues();
    UpdateLanguageChange(UtilsValues::GetLocalization());
    UpdateSoundChange(UtilsValues::GetSound());
}

void SettingsUIScript::InitValues() {
    const auto bind = [](engine::Button* button, std::function<void()> click) {
        // A missing button gives an empty handle, which SetInteractable later skips.
        if (button)
            button->onClick.AddListener(std::move(click));
        return engine::Handle<engine::Button>(button);
    };
    textLanguage = engine::Handle<engine::TextLabel>(UiLookup::Label(kScript, "LanguageText"));
    textSound = engine::Handle<engine::TextLabel>(UiLookup::Label(kScript, "SoundText"));
    buttonEnglish = bind(UiLookup::ButtonOf(kScript, "EnglishButton"),
                         [this] { HandleLanguageButtonClick(0); });
    buttonRussian = bind(UiLookup::ButtonOf(kScript, "RussianButton"),
                         [this] { HandleLanguageButtonClick(1); });
    buttonSoundOn =
        bind(UiLookup::ButtonOf(kScript, "SoundOnButton"), [this] { HandleSoundButtonClick(1); });
    buttonSoundOff =
        bind(UiLookup::ButtonOf(kScript, "SoundOffButton"), [this] { HandleSoundButtonClick(0); });
    version = engine::Handle<engine::TextLabel>(UiLookup::Label(kScript, "VersionText"));
}

void SettingsUIScript::UpdateLanguageChange(int val) {
    // Value 0 disables the English button and enables the Russian one, 1 does the reverse, and any
    // other value leaves both enabled.
    SetInteractable(buttonEnglish, val != 0);
    SetInteractable(buttonRussian, val != 1);
    // An index without a locale is logged there and keeps the current one.
    engine::Application::Current().Get<engine::Localization>().SelectLocale(val);
    // The labels are read after the locale is selected; read earlier, they would still show the
    // previous language.
    SetText(textLanguage, "language");
    SetText(textSound, "sound");
    SetText(version, "game.version", std::string(": ") + CINECUBE_VERSION_NAME);
}

void SettingsUIScript::UpdateSoundChange(int val) {
    // With 0 the off button is disabled and the listener paused; with 1 the on button is disabled
    // and sound plays. Any other value leaves both buttons enabled and the sound on.
    SetInteractable(buttonSoundOff, val != 0);
    SetInteractable(buttonSoundOn, val != 1);
    engine::AudioListener::Current().SetPaused(val == 0);
}

void SettingsUIScript::HandleLanguageButtonClick(int val) {
    UpdateLanguageChange(val);
    StoreInt(UtilsValues::LocalizationKey, val);
}

void SettingsUIScript::HandleSoundButtonClick(int val) {
    UpdateSoundChange(val);
    StoreInt(UtilsValues::SoundKey, val);
}

void SettingsUIScript::Exit() {
    engine::Application::Current().Scenes().Load("MainScene");
}
