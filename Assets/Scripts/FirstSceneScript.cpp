/*
 * Gives a new player a number and a name, and switches the language. OnCreate launches
 * FirstRunRoad as a detached task that either loads the main scene or ends by arming the name
 * field and its buttons. OnStart binds the language buttons separately, so they do not depend on
 * how far the road has come. Once armed, typed characters pass ValidateChar, changes of the text
 * pass OnValueChanged, and Save overwrites the name that the road stored.
 */
#include "FirstSceneScript.h"

#include <stdexcept>

#include "UserNameGenerator.h"
#include "UtilsValues.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/services/Services.h"
#include "engine/text/Localization.h"
#include "engine/text/Unicode.h"
#include "engine/ui/Image.h"

namespace {
const engine::Registrar<FirstSceneScript> reg("FirstSceneScript", [](auto& t) {
    t.Field("inputField", &FirstSceneScript::inputField)
        .Field("buttonNewName", &FirstSceneScript::buttonNewName)
        .Field("buttonSave", &FirstSceneScript::buttonSave)
        .Field("textLanguage", &FirstSceneScript::textLanguage);
});

constexpr const char* kMainScene = "MainScene";
constexpr int kMinNameLength = 5;
constexpr int kMaxNameLength = 25;

engine::PreferenceStore& Store() {
    return engine::Application::Current().Get<engine::PreferenceStore>();
}

// A required scene field: a road that reaches one that is not set ends with an error.
template <class C>
C& Required(engine::Handle<C>& field, const char* name) {
    if (!field)
        throw std::runtime_error(std::string("FirstSceneScript: ") + name + " is not set");
    return *field;
}

// A text key of the reply: missing or null reads as empty text.
std::string TextMember(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return "";
    // Nothing is converted: a count sent as the number 42 fails the reply, while the text "42" is
    // taken.
    if (!it->is_string())
        throw std::invalid_argument(std::string("\"") + key + "\" is not text");
    return it->get<std::string>();
}
}  // namespace

// The JSON library finds this function by its name and argument types. For {"success": true,
// "count": "42"} it gives success true, count "42" and an empty message. Each shape error leaves
// as a ServiceError that names the cause.
void from_json(const nlohmann::json& j, CountUserResult& r) {
    try {
        if (!j.is_object())
            throw std::invalid_argument("the reply is not an object");
        // Starts from the defaults, so that a missing key cannot leave an older value in r.
        r = CountUserResult{};
        if (const auto success = j.find("success"); success != j.end()) {
            if (!success->is_boolean())
                throw std::invalid_argument("\"success\" is not true or false");
            r.success = success->get<bool>();
        }
        r.count = TextMember(j, "count");
        r.message = TextMember(j, "message");
    } catch (const std::invalid_argument& e) {
        throw engine::ServiceError(std::string("Cannot read the CountUser reply: ") + e.what());
    }
}

void FirstSceneScript::OnCreate() {
    engine::Detach(FirstRunRoad());
}

// Runs in a fixed order: lock the controls, look for a stored number, start the services, fetch
// the number, store it, then arm the controls. Each early exit to the main scene comes before
// anything is stored.
engine::Task<> FirstSceneScript::FirstRunRoad() {
    engine::Application::Current().GetTime().SetTargetFrameRate(60);
    Required(inputField, "inputField").interactable = false;
    Required(buttonNewName, "buttonNewName").interactable = false;
    Required(buttonSave, "buttonSave").interactable = false;

    auto& scenes = engine::Application::Current().Scenes();
    // A stored number of nothing but blanks counts as none and takes the first-start road again.
    if (!engine::unicode::IsBlank(Store().GetString(UtilsValues::UsernumberKey))) {
        scenes.Load(kMainScene);
        co_return;
    }
    // The script can be destroyed during either wait. The handle is tested after each one, before
    // any member is touched.
    const engine::Handle<FirstSceneScript> self(this);
    const bool started = co_await InitializeAuthenticationServices();
    if (!self)
        co_return;  // the scene went while the services started
    if (!started) {
        scenes.Load(kMainScene);
        co_return;
    }
    const std::optional<std::string> number = co_await CountUser();
    if (!self)
        co_return;
    // An empty number is treated like a failed call; if stored, it would read as blank at the next
    // start.
    if (!number || number->empty()) {
        scenes.Load(kMainScene);
        co_return;
    }

    auto& store = Store();
    // Number and name are both saved before editing begins, so a player who closes the application
    // at this point still has both.
    store.SetString(UtilsValues::UsernumberKey, *number);
    store.Save();
    const std::string name = GenerateUsername();
    store.SetString(UtilsValues::UsernameKey, name);
    store.Save();

    auto& auth = engine::Application::Current().Get<engine::Services>().Authentication();
    engine::Log::Info("first Signed in PlayerId: " + auth.PlayerId());
    engine::Log::Info("first Signed in PlayerName: " + auth.PlayerName());

    // All three parts are checked before any is armed: one that went during the waits ends the
    // road with the field still locked.
    engine::InputField& field = Required(inputField, "inputField");
    engine::Button& save = Required(buttonSave, "buttonSave");
    engine::Button& newName = Required(buttonNewName, "buttonNewName");

    field.contentType = engine::ContentType::Custom;
    field.validator = &FirstSceneScript::ValidateChar;
    // The listener is added before SetText, so that the generated name goes through the same check
    // as typed text.
    field.onValueChanged.AddListener([this](const std::string& text) { OnValueChanged(text); });
    field.interactable = true;
    field.SetText(name);

    save.interactable = true;
    save.onClick.AddListener([this] { SaveButton(); });
    newName.interactable = true;
    newName.onClick.AddListener([this] { NewNameButton(); });
}

engine::Task<bool> FirstSceneScript::InitializeAuthenticationServices() {
    try {
        auto& services = engine::Application::Current().Get<engine::Services>();
        // Any state but Uninitialized returns true at once, so a second caller neither initializes
        // nor signs in again. True can therefore mean that the start is still under way.
        if (services.State() != engine::ServicesState::Uninitialized)
            co_return true;
        co_await services.Initialize({"production"});
        if (!services.Authentication().IsSignedIn())
            co_await services.Authentication().SignInAnonymously();
        co_return true;
    } catch (const std::exception& e) {
        engine::Log::Info(std::string("CatchError in InitializeAuthenticationServices: ") +
                          e.what());
    }
    co_return false;
}

// A reply without success and a thrown error both end as no value, so the road needs one test for
// them; the log tells them apart.
engine::Task<std::optional<std::string>> FirstSceneScript::CountUser() {
    try {
        auto& cloud = engine::Application::Current().Get<engine::Services>().CloudFunctions();
        const CountUserResult result = co_await cloud.CallEndpointAs<CountUserResult>("CountUser");
        if (result.success) {
            engine::Log::Info("CountUser success: " + result.count);
            co_return result.count;
        }
        engine::Log::Warning("CountUser error: " + result.message);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("CatchError in CountUser: ") + e.what());
    }
    co_return std::nullopt;
}

void FirstSceneScript::OnStart() {
    // A missing object and an object without a button both give null. The error is logged, and
    // that language simply stays unbound while the other still works.
    const auto find = [](const char* name) -> engine::Button* {
        engine::SceneObject* o = engine::FindObject(name);
        engine::Button* b = o ? o->GetComponent<engine::Button>() : nullptr;
        if (!b)
            engine::Log::Error(std::string("FirstSceneScript: no active \"") + name +
                               "\" with a button");
        return b;
    };
    buttonEnglish = engine::Handle<engine::Button>(find("EnglishButton"));
    // The numbers 0 and 1 serve as the locale index, as the stored preference and as the values
    // compared in UpdateLanguageChange, so all of these must change together.
    if (buttonEnglish)
        buttonEnglish->onClick.AddListener([this] { HandleLanguageButtonClick(0); });
    buttonRussian = engine::Handle<engine::Button>(find("RussianButton"));
    if (buttonRussian)
        buttonRussian->onClick.AddListener([this] { HandleLanguageButtonClick(1); });
    // Applies the stored language without writing it back; only a click stores one.
    UpdateLanguageChange(UtilsValues::GetLocalization());
}

void FirstSceneScript::UpdateLanguageChange(int val) {
    // The current language's button is off.
    if (buttonEnglish)
        buttonEnglish->interactable = val != 0;
    if (buttonRussian)
        buttonRussian->interactable = val != 1;
    engine::Application::Current().Get<engine::Localization>().SelectLocale(val);
}

void FirstSceneScript::HandleLanguageButtonClick(int val) {
    UpdateLanguageChange(val);
    Store().SetInt(UtilsValues::LocalizationKey, val);
    Store().Save();
}

char16_t FirstSceneScript::ValidateChar(const std::u16string& /*text*/, int /*charIndex*/,
                                        char16_t addedChar) {
    // Judges one UTF-16 unit by itself: "7" or a Cyrillic letter is kept, a space or a hyphen is
    // dropped. Length and first letter are left to IsValidName.
    const bool allowed =
        engine::unicode::IsLetter(addedChar) || engine::unicode::IsDigit(addedChar);
    return allowed ? addedChar : u'\0';
}

bool FirstSceneScript::IsValidName(const std::string& name) {
    // The length is counted in UTF-16 units and not in bytes: five Cyrillic letters are ten bytes
    // of UTF-8 but count as 5 and pass. The length test also comes before front, which must not be
    // called on an empty string.
    const std::u16string units = engine::unicode::ToUtf16(name);
    const int length = static_cast<int>(units.size());
    return length >= kMinNameLength && length <= kMaxNameLength &&
           engine::unicode::IsLetter(units.front());
}

// The handlers below run inside the field's and the buttons' events, so they never throw:
// a part that is gone is logged and what needs it is skipped.

void FirstSceneScript::OnValueChanged(const std::string& input) {
    // "Ann7" has 4 units, so Save goes off and the field turns light red; "Anna7" has 5 and begins
    // with a letter, so Save comes on and the field turns white.
    const bool valid = IsValidName(input);
    if (buttonSave)
        buttonSave->interactable = valid;
    else
        engine::Log::Error("FirstSceneScript: no Save button to switch");
    engine::Image* image = inputField ? inputField->TargetImage() : nullptr;
    if (image)
        image->color = valid ? kValidColour : kInvalidColour;
    else
        engine::Log::Error("FirstSceneScript: the name field has no image to colour");
}

// The name is not checked again here; an invalid one is kept out by OnValueChanged, which switches
// the Save button off.
void FirstSceneScript::SaveButton() {
    if (inputField) {
        Store().SetString(UtilsValues::UsernameKey, inputField->GetText());
        Store().Save();
    } else {
        engine::Log::Error("FirstSceneScript: no name field to save; the stored name stays");
    }
    engine::Application::Current().Scenes().Load(kMainScene);
}

void FirstSceneScript::NewNameButton() {
    if (!inputField) {
        engine::Log::Error("FirstSceneScript: no name field for a new name");
        return;
    }
    if (buttonNewName)
        buttonNewName->interactable = false;
    inputField->interactable = false;
    // Emptied first, so that the check runs even when the new name equals the old one.
    inputField->SetText("");
    inputField->SetText(GenerateUsername());
    inputField->interactable = true;
    if (buttonNewName)
        buttonNewName->interactable = true;
}

std::string FirstSceneScript::GenerateUsername() {
    return UserNameGenerator::Generate(_random);
}
