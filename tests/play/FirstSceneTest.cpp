// The first-run screen played headless through its scene file: the first start, later starts,
// the failures on the way, the name field's rules and the language buttons.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FirstSceneFixture.h"
#include "FirstSceneScript.h"
#include "UtilsValues.h"
#include "engine/ads/AdsSdk.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/services/Services.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiQuery.h"
#include "support/ServicesHarness.h"

using namespace engine;
using testing::HasSubstr;

namespace {

class FirstSceneTest : public ::testing::Test {
protected:
    testing_support::RestartableApp t;

    Application& App() { return t.App(); }
    PreferenceStore& Prefs() { return App().Get<PreferenceStore>(); }
    Services& Svc() { return t.Services(); }

    // A new start of the game on the same data folder.
    void Restart() { t.Start(); }
    void Open() { ASSERT_TRUE(play_support::OpenFirstScene(App())); }
    void Frames(int n) { HeadlessRunner(App(), 1.0 / 60).Frames(n); }
    bool Until(const std::function<bool()>& done, int frames = 600) {
        return HeadlessRunner(App(), 1.0 / 60).Until(done, frames);
    }
    bool Left() { return App().Scenes().ActiveName() == "MainScene"; }

    InputField& Field() { return *FindObject("NameField")->GetComponent<InputField>(); }
    Button& ButtonOf(const char* name) { return *FindObject(name)->GetComponent<Button>(); }
    Color FieldColour() { return Field().TargetImage()->color; }
    bool Armed() { return !Left() && Field().interactable; }

    // Opens the screen on a fresh store and waits until the field takes the player's name.
    void OpenArmed() {
        Open();
        ASSERT_TRUE(Until([this] { return Armed(); })) << "the field was never armed";
    }
    std::string LabelOf(const char* object) { return FirstTextLabel(FindObject(object))->text; }
};

TEST_F(FirstSceneTest, AFirstStartStoresTheNumberAndANameAndArmsTheField) {
    Open();
    Frames(1);
    EXPECT_EQ(App().GetTime().TargetFrameRate(), 60);
    EXPECT_FALSE(Field().interactable);
    EXPECT_FALSE(ButtonOf("SaveButton").interactable);
    EXPECT_FALSE(ButtonOf("NewNameButton").interactable);
    EXPECT_FALSE(ui::TypeText("NameField", "x")) << "locked while the number is fetched";

    ASSERT_TRUE(Until([this] { return Armed(); }));
    EXPECT_EQ(Prefs().GetString("usernumber"), "1");
    const std::string name = Prefs().GetString("username");
    EXPECT_THAT(name, testing::MatchesRegex("[A-Z][a-z]+[A-Z][A-Za-z]+"));
    EXPECT_EQ(Field().GetText(), name);
    EXPECT_EQ(Field().contentType, ContentType::Custom);
    EXPECT_TRUE(ButtonOf("SaveButton").interactable);
    EXPECT_TRUE(ButtonOf("NewNameButton").interactable);
    EXPECT_EQ(FieldColour(), FirstSceneScript::kValidColour);
    auto& auth = Svc().Authentication();
    EXPECT_EQ(Svc().Environment(), "production");
    ASSERT_TRUE(auth.IsSignedIn());
    EXPECT_TRUE(App().Log().Contains("CountUser success: 1"));
    EXPECT_TRUE(App().Log().Contains("first Signed in PlayerId: " + auth.PlayerId()));
    EXPECT_TRUE(App().Log().Contains("first Signed in PlayerName: " + auth.PlayerName()));
    EXPECT_TRUE(App().Log().Texts(LogLevel::Error).empty());
    Frames(120);  // long enough for a banner asked for to load and show
    EXPECT_TRUE(App().Get<ads::AdsSdk>().VisibleBanners().empty()) << "no banner here";

    // Stored before the player saves: a player who never saves keeps it, and the next start
    // goes straight on.
    Restart();
    Open();
    Frames(1);
    EXPECT_TRUE(Left());
    EXPECT_EQ(Prefs().GetString("username"), name);
}

TEST_F(FirstSceneTest, ALaterStartGoesStraightToTheMainSceneWithoutTheServices) {
    Prefs().SetString("usernumber", "12");  // and no name: still a later start
    Prefs().Save();
    Open();
    EXPECT_FALSE(Field().interactable);
    Frames(1);
    EXPECT_TRUE(Left());
    EXPECT_EQ(Svc().State(), ServicesState::Uninitialized);
    EXPECT_FALSE(Prefs().HasKey("username"));
}

TEST_F(FirstSceneTest, ANumberOfBlanksCountsAsNoneAndIsReplacedByTheNextNumber) {
    OpenArmed();
    EXPECT_EQ(Prefs().GetString("usernumber"), "1");
    const std::string first = Prefs().GetString("username");
    Prefs().SetString("usernumber", " \t ");
    Prefs().Save();

    Restart();  // the back end keeps its count across the restart
    OpenArmed();
    EXPECT_EQ(Prefs().GetString("usernumber"), "2");
    EXPECT_EQ(Prefs().GetString("username"), Field().GetText());
}

TEST_F(FirstSceneTest, EveryFailureOnTheWayLeavesWithNothingStored) {
    const std::string notRead = "CatchError in CountUser: Cannot read the CountUser reply: ";
    const struct {
        const char* what;
        std::function<void(Services&)> arrange;
        LogLevel level;
        std::string says;
    } cases[] = {
        {"start-up fails", [](Services& s) { s.Faults().FailNext("Initialize", "no network"); },
         LogLevel::Info, "CatchError in InitializeAuthenticationServices: no network"},
        {"sign-in fails", [](Services& s) { s.Faults().FailNext("SignInAnonymously", "refused"); },
         LogLevel::Info, "CatchError in InitializeAuthenticationServices: refused"},
        {"the call fails", [](Services& s) { s.Faults().FailNext("CallEndpoint", "timed out"); },
         LogLevel::Warning, "CatchError in CountUser: timed out"},
        {"success false",
         [](Services& s) {
             s.Faults().AnswerNext("CallEndpoint",
                                   R"({"success": false, "count": "", "message": "busy"})");
         },
         LogLevel::Warning, "CountUser error: busy"},
        {"empty count",
         [](Services& s) {
             s.Faults().AnswerNext("CallEndpoint",
                                   R"({"success": true, "count": "", "message": ""})");
         },
         LogLevel::Info, "CountUser success: "},
        {"null count",
         [](Services& s) {
             s.Faults().AnswerNext("CallEndpoint",
                                   R"({"success": true, "count": null, "message": null})");
         },
         LogLevel::Info, "CountUser success: "},
        {"a key missing",
         [](Services& s) {
             s.Faults().AnswerNext("CallEndpoint", R"({"success": true, "count": "5"})");
         },
         LogLevel::Warning, notRead + "the reply has no \"message\""},
        {"a number for the count",
         [](Services& s) {
             s.Faults().AnswerNext("CallEndpoint",
                                   R"({"success": true, "count": 5, "message": ""})");
         },
         LogLevel::Warning, notRead + "\"count\" is not text"},
        {"a text for success",
         [](Services& s) {
             s.Faults().AnswerNext("CallEndpoint",
                                   R"({"success": "yes", "count": "5", "message": ""})");
         },
         LogLevel::Warning, notRead + "\"success\" is not true or false"},
        {"a list", [](Services& s) { s.Faults().AnswerNext("CallEndpoint", "[1, 2]"); },
         LogLevel::Warning, notRead + "the reply is not an object"},
        {"no JSON", [](Services& s) { s.Faults().AnswerNext("CallEndpoint", "<h1>502</h1>"); },
         LogLevel::Warning,
         "CatchError in CountUser: The cloud function's reply is not JSON: <h1>502</h1>"},
    };
    for (const auto& c : cases) {
        Restart();
        c.arrange(Svc());
        Open();
        ASSERT_TRUE(Until([this] { return Left(); })) << c.what;
        const auto lines = App().Log().Texts(c.level);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.says), lines.end())
            << c.what << "\n"
            << testing::PrintToString(App().Log().Texts());
        EXPECT_FALSE(Prefs().HasKey("usernumber")) << c.what;
        EXPECT_FALSE(Prefs().HasKey("username")) << c.what;
        EXPECT_TRUE(App().Log().Texts(LogLevel::Error).empty()) << c.what;
    }
    // The next start tries again, and gets the first number handed out.
    Restart();
    OpenArmed();
    EXPECT_EQ(Prefs().GetString("usernumber"), "1");
}

TEST_F(FirstSceneTest, ServicesStartedAlreadyAreUsedAsTheyAre) {
    // Initialised with nobody signed in: no second start-up and no sign-in, so the call fails.
    t.Await(Svc().Initialize({"production"}));
    ASSERT_FALSE(Svc().Authentication().IsSignedIn());
    Open();
    ASSERT_TRUE(Until([this] { return Left(); }));
    EXPECT_FALSE(Svc().Authentication().IsSignedIn());
    EXPECT_THAT(App().Log().Texts(LogLevel::Warning),
                testing::Contains(HasSubstr("CatchError in CountUser: ")));
    EXPECT_FALSE(Prefs().HasKey("usernumber"));
}

TEST_F(FirstSceneTest, TheNameRuleSwitchesSaveAndTheFieldColour) {
    OpenArmed();
    Field().characterLimit = 0;  // the scene's limit would cut the longest cases
    const struct {
        std::string name;
        bool valid;
    } cases[] = {
        {"Abcde", true},
        {"Abcd", false},
        {std::string(25, 'a'), true},
        {std::string(26, 'a'), false},
        {"1abcde", false},
        {"1abcdefghijkl", false},
        {"Иванов", true},
        {"Ёжик1", true},
        {"_abcde", false},
        {"a b c", true},  // text set by code is not filtered, only checked
        {"", false},
    };
    for (const auto& c : cases) {
        Field().SetText("Placeholder" + c.name);  // a change, so the check runs
        Field().SetText(c.name);
        EXPECT_EQ(ButtonOf("SaveButton").interactable, c.valid) << c.name;
        EXPECT_EQ(FieldColour(),
                  c.valid ? FirstSceneScript::kValidColour : FirstSceneScript::kInvalidColour)
            << c.name;
    }
    EXPECT_FALSE(ui::ClickObject("SaveButton")) << "Save is off for an empty name";
    EXPECT_FALSE(Left());
}

TEST_F(FirstSceneTest, TypingKeepsOnlyLettersAndDigits) {
    OpenArmed();
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"Ab1", "Ab1"},           {"Жук9", "Жук9"},         {"a b", "ab"},
        {"x-y_z.!", "xyz"},       {"q\xE2\x82\xACw", "qw"},  // a currency sign
        {"\xD9\xA3", "\xD9\xA3"},  // an Arabic-Indic digit is a decimal digit
    };
    for (const auto& c : cases) {
        Field().SetText("");
        ASSERT_TRUE(ui::TypeText("NameField", c.typed)) << c.typed;
        EXPECT_EQ(Field().GetText(), c.kept) << c.typed;
    }
    // Backspace and the rule: deleting down to nothing turns Save off and the field red.
    Field().SetText("Brave");
    ASSERT_TRUE(ui::TypeText("NameField", "r"));
    EXPECT_EQ(Field().GetText(), "Braver");
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(ui::PressKey("NameField", EditKey::Backspace));
    EXPECT_EQ(Field().GetText(), "Brav");
    EXPECT_FALSE(ButtonOf("SaveButton").interactable);
    EXPECT_EQ(FieldColour(), FirstSceneScript::kInvalidColour);
    ASSERT_TRUE(ui::TypeText("NameField", "o"));
    EXPECT_TRUE(ButtonOf("SaveButton").interactable);
    Field().characterLimit = 25;
    Field().SetText(std::string(25, 'a'));
    ASSERT_TRUE(ui::TypeText("NameField", "b"));
    EXPECT_EQ(Field().Length(), 25) << "the scene's limit holds for typing";
}

TEST_F(FirstSceneTest, SaveStoresTheFieldsTextAndLeaves) {
    OpenArmed();
    const std::string number = Prefs().GetString("usernumber");
    Field().SetText("Brave");
    ASSERT_TRUE(ui::TypeText("NameField", "Кот7"));
    ASSERT_TRUE(ui::ClickObject("SaveButton"));
    EXPECT_EQ(Prefs().GetString("username"), "BraveКот7");
    EXPECT_EQ(Prefs().GetString("usernumber"), number);
    Frames(1);
    EXPECT_TRUE(Left());
    Restart();
    EXPECT_EQ(Prefs().GetString("username"), "BraveКот7") << "saved, not only written";
}

TEST_F(FirstSceneTest, NewNameClearsTheFieldThenProposesAnotherWithoutStoringIt) {
    OpenArmed();
    const std::string stored = Prefs().GetString("username");
    Field().SetText("1x");
    EXPECT_FALSE(ButtonOf("SaveButton").interactable);
    std::vector<std::string> changes;
    Field().onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    for (int i = 0; i < 3; ++i) {
        changes.clear();
        ASSERT_TRUE(ui::ClickObject("NewNameButton"));
        ASSERT_EQ(changes.size(), 2u);
        EXPECT_EQ(changes[0], "") << "cleared first, so the check runs for an equal name";
        EXPECT_EQ(changes[1], Field().GetText());
        EXPECT_TRUE(ButtonOf("SaveButton").interactable);
        EXPECT_TRUE(ButtonOf("NewNameButton").interactable);
        EXPECT_TRUE(Field().interactable);
        EXPECT_EQ(FieldColour(), FirstSceneScript::kValidColour);
    }
    EXPECT_EQ(Prefs().GetString("username"), stored);
    EXPECT_FALSE(Left());
}

TEST_F(FirstSceneTest, TheLanguageButtonsSwitchAtOnceAndStoreTheChoice) {
    ASSERT_FALSE(Prefs().HasKey("Localization"));
    auto& texts = App().Get<Localization>();
    Open();
    Frames(1);  // the buttons are set up before the first frame, while the number is fetched
    EXPECT_TRUE(Prefs().HasKey("Localization")) << "the missing key is written back";
    EXPECT_EQ(Prefs().GetInt("Localization"), 0);
    EXPECT_EQ(texts.SelectedIndex(), 0);
    EXPECT_FALSE(ButtonOf("EnglishButton").interactable);
    EXPECT_TRUE(ButtonOf("RussianButton").interactable);
    const std::string englishSave = LabelOf("SaveButton");
    EXPECT_EQ(englishSave, texts.Get("UI_Text", "save"));

    EXPECT_FALSE(ui::ClickObject("EnglishButton")) << "the current language's button is off";
    ASSERT_TRUE(ui::ClickObject("RussianButton"));
    EXPECT_EQ(texts.SelectedIndex(), 1);
    EXPECT_EQ(Prefs().GetInt("Localization"), 1);
    EXPECT_TRUE(ButtonOf("EnglishButton").interactable);
    EXPECT_FALSE(ButtonOf("RussianButton").interactable);
    Frames(1);
    EXPECT_EQ(LabelOf("SaveButton"), texts.Get("UI_Text", "save"));
    EXPECT_NE(LabelOf("SaveButton"), englishSave);

    // Still Russian on the next start, which on a first run tries again.
    Restart();
    Open();
    Frames(1);
    EXPECT_EQ(App().Get<Localization>().SelectedIndex(), 1);
    EXPECT_FALSE(ButtonOf("RussianButton").interactable);
    ASSERT_TRUE(Until([this] { return Armed(); }));
    ASSERT_TRUE(ui::ClickObject("EnglishButton"));
    EXPECT_EQ(App().Get<Localization>().SelectedIndex(), 0);
    EXPECT_EQ(Prefs().GetInt("Localization"), 0);
}

TEST_F(FirstSceneTest, AScriptWithoutItsObjectsLogsAnErrorAndStays) {
    const auto dir = std::filesystem::path(App().Options().dataDir) / "Scenes";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Bare.json")
        << R"({"objects": [{"name": "Screen", "components": [{"type": "FirstSceneScript"}]}]})";
    App().Scenes().SetSource(std::make_unique<SceneFileSource>(dir));
    ASSERT_TRUE(App().Scenes().OpenFirst("Bare"));
    Frames(30);
    const auto errors = App().Log().Texts(LogLevel::Error);
    const auto logged = [&](const std::string& text) {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& e) { return e.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(logged("FirstSceneScript: inputField is not set"))
        << testing::PrintToString(errors);
    EXPECT_TRUE(logged("FirstSceneScript: no active \"EnglishButton\" with a button"));
    EXPECT_TRUE(logged("FirstSceneScript: no active \"RussianButton\" with a button"));
    EXPECT_EQ(App().Scenes().ActiveName(), "Bare");
    EXPECT_EQ(Svc().State(), ServicesState::Uninitialized);
}

}  // namespace
