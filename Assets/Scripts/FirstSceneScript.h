#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/LiveObject.h"
#include "engine/core/Random.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"

// The cloud function "CountUser"'s reply, read by field name: a missing key keeps its default
// and unknown keys are ignored. A reply that is not an object, or a key of the wrong type (texts
// may be null, read as empty), fails the call.
struct CountUserResult {
    bool success = false;
    std::string count;    // the player number as text, stored as it comes
    std::string message;  // the function's error text when success is false
};
void from_json(const nlohmann::json& j, CountUserResult& r);

// The first scene's script. A first start (no player number stored) starts the online
// services, signs in anonymously, asks "CountUser" for the player's number and stores it with
// a generated name at once, then lets the player edit the name, draw another and save it; a
// later start, and every failure on the way, goes straight to "MainScene". A failure stores
// nothing, so the next start tries again. The language buttons work all along.
class FirstSceneScript : public engine::Script {
public:
    engine::Handle<engine::InputField> inputField;
    engine::Handle<engine::Button> buttonNewName;
    engine::Handle<engine::Button> buttonSave;
    engine::Handle<engine::TextLabel> textLanguage;  // set in the scene; no code uses it
    engine::Handle<engine::Button> buttonEnglish;    // found as "EnglishButton" at the start
    engine::Handle<engine::Button> buttonRussian;    // found as "RussianButton" at the start

    // White for a valid name, light red for one that is not.
    static constexpr engine::Color kValidColour{1, 1, 1, 1};
    static constexpr engine::Color kInvalidColour{1, 0.8f, 0.8f, 1};

    void OnCreate() override;
    void OnStart() override;

    // Starts the services and signs in, unless they are starting or started already; false
    // when that failed (logged).
    static engine::Task<bool> InitializeAuthenticationServices();

private:
    // Letters and decimal digits of any script go in; anything else is dropped (0).
    static char16_t ValidateChar(const std::u16string& text, int charIndex, char16_t addedChar);
    // 5 to 25 UTF-16 units, the first a letter.
    static bool IsValidName(const std::string& name);

    engine::Task<> FirstRunRoad();
    engine::Task<std::optional<std::string>> CountUser();
    void UpdateLanguageChange(int val);
    void HandleLanguageButtonClick(int val);
    void OnValueChanged(const std::string& input);
    void SaveButton();
    void NewNameButton();
    std::string GenerateUsername();

    engine::Random _random;
};
