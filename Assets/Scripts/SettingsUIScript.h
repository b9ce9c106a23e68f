#pragma once

#include "engine/core/Component.h"
#include "engine/core/LiveObject.h"

namespace engine {
class Button;
class TextLabel;
}  // namespace engine

// The settings screen: the language (English or Russian), the sound switch and the game's
// version. A choice shows at once (the button of the current choice is disabled, labels switch
// language, the sound stops or starts) and is then stored with a save. Its objects are found
// by name when it opens: "VersionText", "LanguageText", "EnglishButton", "RussianButton",
// "SoundText", "SoundOnButton", "SoundOffButton".
class SettingsUIScript : public engine::Script {
public:
    // The back button, bound in the scene file.
    void Exit();

    void OnCreate() override;
    void OnStart() override;

private:
    void InitValues();
    // Puts a language on the screen and selects its locale; stores nothing.
    void UpdateLanguageChange(int val);
    // Puts a sound state into effect through the listener's pause; stores nothing.
    void UpdateSoundChange(int val);
    void HandleLanguageButtonClick(int val);
    void HandleSoundButtonClick(int val);

    // Empty where the scene lacks the object; that part of the screen then does nothing.
    engine::Handle<engine::TextLabel> version;
    engine::Handle<engine::TextLabel> textLanguage;
    engine::Handle<engine::Button> buttonEnglish;
    engine::Handle<engine::Button> buttonRussian;
    engine::Handle<engine::TextLabel> textSound;
    engine::Handle<engine::Button> buttonSoundOn;
    engine::Handle<engine::Button> buttonSoundOff;
};
