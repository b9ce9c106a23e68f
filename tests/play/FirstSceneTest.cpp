// The first-run screen played headless through its scene file: the first start, later starts,
// the failures on the way, the name field's rules and the language buttons.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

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

// Drives the first-run screen on an application that can be started again. A test arranges the
// store, the services or the scene file, opens the screen, advances frames until the field is
// armed or the main scene is active, and then looks at the store, the log and the controls. The
// accessors look things up anew on each call; do not keep a reference from them across Restart or
// NewInstall.
class FirstSceneTest : public ::testing::Test {
protected:
    // Held by pointer, so that NewInstall can destroy it and build another one within a test.
    std::unique_ptr<testing_support::RestartableApp> t =
        std::make_unique<testing_support::RestartableApp>();

    Application& App() { return t->App(); }
    PreferenceStore& Prefs() { return App().Get<PreferenceStore>(); }
    Services& Svc() { return t->Services(); }

    // A new start of the game on the same data folder.
    void Restart() { t->Start(); }
    // A first start on a new data folder.
    void NewInstall() {
        // The old application is destroyed before the new one is built, so the two never exist
        // side by side.
        t.reset();
        t = std::make_unique<testing_support::RestartableApp>();
    }
    // A failed ASSERT returns from this helper only, not from the test that called it. The same
    // holds for OpenArmed, which is why tests wrap that call in ASSERT_NO_FATAL_FAILURE.
    void Open() { ASSERT_TRUE(play_support::OpenFirstScene(App())); }
    void Frames(int n) { HeadlessRunner(App(), 1.0 / 60).Frames(n); }
    // The default limit of 600 frames is ten seconds of game time; a condition not met by then
    // answers false.
    bool Until(const std::function<bool()>& done, int frames = 600) {
        return HeadlessRunner(App(), 1.0 / 60).Until(done, frames);
    }
    bool Left() { return App().Scenes().ActiveName() == "MainScene"; }

    // The lookup is not checked, so call this only while the first scene is open and the field has
    // not been destroyed. The same goes for ButtonOf.
    InputField& Field() { return *FindObject("NameField")->GetComponent<InputField>(); }
    Button& ButtonOf(const char* name) { return *FindObject(name)->GetComponent<Button>(); }
    // Needs a field with an image; a test that takes the image away must not ask for the colour.
    Color FieldColour() { return Field().TargetImage()->color; }
    // Left is asked first, because the empty main scene has no field to look up.
    bool Armed() { return !Left() && Field().interactable; }

    // Opens the screen on a fresh store and waits until the field takes the player's name.
    void OpenArmed() {
        Open();
        ASSERT_TRUE(Until([this] { return Armed(); })) << "the field was never armed";
    }
    std::string LabelOf(const char* object) { return FirstTextLabel(FindObject(object))->text; }

    // The first scene with `edit` applied to its file, written to the data folder and opened
    // with the stand-in main scene.
    void OpenEdited(const std::function<void(nlohmann::json& scene)>& edit) {
        nlohmann::json scene = nlohmann::json::parse(
            std::ifstream(App().Options().assetsRoot / "Scenes" / "FirstScene.json"));
        edit(scene);
        // A folder of its own inside the data folder, so the game's scene file is only read.
        const auto dir = std::filesystem::path(App().Options().dataDir) / "EditedScenes";
        std::filesystem::create_directories(dir);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the scene is opened from it.
        std::ofstream(dir / "FirstScene.json") << scene.dump(2);
        App().Scenes().SetSource(std::make_unique<play_support::StandInMainScene>(dir));
        ASSERT_TRUE(App().Scenes().OpenFirst("FirstScene"));
    }
    // The first scene with the name field editable and light red, so that the road's lock and
    // the name check both have something to change.
    void OpenUnlocked() {
        OpenEdited([](nlohmann::json& scene) {
            ComponentIn(scene, "Canvas/NameField", "InputField")["interactable"] = true;
            // This has to equal FirstSceneScript::kInvalidColour, which the first-start test
            // expects to find before the field is armed.
            ComponentIn(scene, "Canvas/NameField", "Image")["color"] = {1, 0.8, 0.8, 1};
        });
    }

    // The components of the object at `path` ("Canvas/NameField") in a scene file.
    static nlohmann::json& ComponentsAt(nlohmann::json& scene, std::string_view path) {
        nlohmann::json* objects = &scene["objects"];
        nlohmann::json* found = nullptr;
        // Walks down one level per name, and the children of the object found become the next list
        // to search. For "Canvas/NameField", 16 characters long, start is 0, then 7, then 17,
        // which ends the loop.
        for (std::size_t start = 0; start <= path.size();) {
            // find answers npos when no slash is left, and the minimum turns that into the end of
            // the path, so the last name needs no case of its own.
            const std::size_t end = std::min(path.find('/', start), path.size());
            const std::string_view name = path.substr(start, end - start);
            const auto it =
                std::find_if(objects->begin(), objects->end(),
                             [&](const nlohmann::json& o) { return o["name"] == name; });
            if (it == objects->end())
                throw std::invalid_argument("no object " + std::string(path));
            found = &*it;
            // On an object without children, operator[] adds the key with a null value. Null has
            // no elements to search, so a longer path then ends in the exception above.
            objects = &(*found)["children"];
            start = end + 1;
        }
        // The loop runs at least once, even for an empty path, so found is set by now or an
        // exception has been thrown.
        return (*found)["components"];
    }
    // Answers a reference into scene, so assigning through it edits the document that OpenEdited
    // writes out. It takes the first component of the type and throws if there is none, so a test
    // cannot go on with an edit that was never made.
    static nlohmann::json& ComponentIn(nlohmann::json& scene, std::string_view path,
                                       std::string_view type) {
        for (auto& c : ComponentsAt(scene, path)) {
            if (c["type"] == type)
                return c;
        }
        throw std::invalid_argument("no " + std::string(type) + " on " + std::string(path));
    }
};

TEST_F(FirstSceneTest, AFirstStartStoresTheNumberAndANameAndArmsTheField) {
    OpenUnlocked();
    // After a single frame the number is still on its way, which is the state in which the field
    // and both buttons have to be locked.
    Frames(1);
    EXPECT_EQ(App().GetTime().TargetFrameRate(), 60);
    EXPECT_FALSE(Field().interactable);
    EXPECT_FALSE(ButtonOf("SaveButton").interactable);
    EXPECT_FALSE(ButtonOf("NewNameButton").interactable);
    EXPECT_FALSE(ui::TypeText("NameField", "x")) << "locked while the number is fetched";
    EXPECT_EQ(FieldColour(), FirstSceneScript::kInvalidColour) << "not checked before arming";

    ASSERT_TRUE(Until([this] { return Armed(); }));
    EXPECT_EQ(Prefs().GetString("usernumber"), "1");
    const std::string name = Prefs().GetString("username");
    // Two capitals, each followed by at least one letter, and no digit anywhere; the test with the
    // number of blanks relies on the missing digit.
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
    // One frame is enough to leave, because a stored number needs no answer from the services.
    Frames(1);
    EXPECT_TRUE(Left());
    EXPECT_EQ(Prefs().GetString("username"), name);
}

TEST_F(FirstSceneTest, ALaterStartGoesStraightToTheMainSceneWithoutTheServices) {
    Prefs().SetString("usernumber", "12");  // and no name: still a later start
    Prefs().Save();
    OpenUnlocked();
    // The edited file makes the field editable, so finding it locked before a frame has run shows
    // that the script locked it.
    EXPECT_FALSE(Field().interactable);
    Frames(1);
    EXPECT_TRUE(Left());
    // The services were never asked to start, and the username key still missing below shows that
    // no name was drawn either.
    EXPECT_EQ(Svc().State(), ServicesState::Uninitialized);
    EXPECT_FALSE(Prefs().HasKey("username"));
}

TEST_F(FirstSceneTest, ANumberOfBlanksCountsAsNoneAndIsReplacedByTheNextNumber) {
    ASSERT_NO_FATAL_FAILURE(OpenArmed());
    EXPECT_EQ(Prefs().GetString("usernumber"), "1");
    // A name of the player's own, with a digit, which no generated name has.
    Field().SetText("Brave7");
    ASSERT_TRUE(ui::ClickObject("SaveButton"));
    const std::string first = Prefs().GetString("username");
    ASSERT_EQ(first, "Brave7");
    Prefs().SetString("usernumber", " \t\u00A0\u3000");
    Prefs().Save();

    Restart();  // the back end keeps its count across the restart
    ASSERT_NO_FATAL_FAILURE(OpenArmed());
    EXPECT_EQ(Prefs().GetString("usernumber"), "2");
    EXPECT_NE(Prefs().GetString("username"), first) << "the name is replaced with the number";
    EXPECT_EQ(Prefs().GetString("username"), Field().GetText());
}

TEST_F(FirstSceneTest, OnlyANumberOfUnicodeWhiteSpaceCountsAsNone) {
    const struct {
        const char* number;
        bool none;
    } cases[] = {
        {" \t\r\n", true},
        {"\u00A0\u2003\u3000\u2028", true},  // no-break, em, ideographic; line separator
        {"\u200B", false},                   // a zero-width space is not white space
        {"\u00A07 ", false},                 // a no-break space, then 7
    };
    for (const auto& c : cases) {
        Restart();
        // Replaces whatever the case before left in the store, which may be a number fetched by
        // that start.
        Prefs().SetString("usernumber", c.number);
        Prefs().Save();
        Open();
        Frames(1);
        // The two checks mirror each other: a number that counts as none keeps the screen open and
        // starts the services, while any other leaves at once without touching them.
        EXPECT_EQ(Left(), !c.none) << testing::PrintToString(c.number);
        EXPECT_EQ(Svc().State() != ServicesState::Uninitialized, c.none)
            << testing::PrintToString(c.number);
    }
}

TEST_F(FirstSceneTest, EveryFailureOnTheWayLeavesWithNothingStored) {
    const struct {
        const char* what;
        // Makes one service call fail; level and says describe the log line that has to follow
        // from it.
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
    };
    for (const auto& c : cases) {
        // The failed starts store nothing, so each restart in this loop is a first start again.
        Restart();
        // Arranged before the scene opens, so the fault is already waiting when the script makes
        // the call.
        c.arrange(Svc());
        Open();
        // A failure must not hold the player on this screen: it goes on to the main scene all the
        // same.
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
    ASSERT_NO_FATAL_FAILURE(OpenArmed());
    // Still 1: none of the three failed starts used up a number, not even the one whose call
    // failed.
    EXPECT_EQ(Prefs().GetString("usernumber"), "1");
}

// The reply is read by field name: a key that is missing keeps its default (false, empty
// text) and unknown keys are ignored; only a reply that is not an object, a key of the wrong
// type, or no JSON at all fails the call.
TEST_F(FirstSceneTest, TheCloudReplyIsReadByFieldName) {
    // Begins the log line for a reply that is JSON but has the wrong shape; text that is no JSON
    // gets a different line, as in the last case.
    const std::string notRead = "CatchError in CountUser: Cannot read the CountUser reply: ";
    const struct {
        const char* reply;
        const char* stored;  // the number stored, or null for none
        LogLevel level;
        std::string says;
    } cases[] = {
        {R"({"success": true, "count": "5", "message": ""})", "5", LogLevel::Info,
         "CountUser success: 5"},
        {R"({"success": true, "count": "5"})", "5", LogLevel::Info, "CountUser success: 5"},
        {R"({"count": "5", "success": true, "extra": [1]})", "5", LogLevel::Info,
         "CountUser success: 5"},
        {R"({"success": true, "count": "  "})", "  ", LogLevel::Info, "CountUser success:   "},
        {R"({"success": false, "count": "", "message": "busy"})", nullptr, LogLevel::Warning,
         "CountUser error: busy"},
        {R"({"success": false, "message": "busy"})", nullptr, LogLevel::Warning,
         "CountUser error: busy"},
        {R"({"count": "5", "message": "no flag"})", nullptr, LogLevel::Warning,
         "CountUser error: no flag"},
        {R"({})", nullptr, LogLevel::Warning, "CountUser error: "},
        {R"({"success": true})", nullptr, LogLevel::Info, "CountUser success: "},
        {R"({"success": true, "count": "", "message": ""})", nullptr, LogLevel::Info,
         "CountUser success: "},
        {R"({"success": true, "count": null, "message": null})", nullptr, LogLevel::Info,
         "CountUser success: "},
        {R"({"success": true, "count": 5, "message": ""})", nullptr, LogLevel::Warning,
         notRead + "\"count\" is not text"},
        {R"({"success": false, "message": 503})", nullptr, LogLevel::Warning,
         notRead + "\"message\" is not text"},
        {R"({"success": "yes", "count": "5"})", nullptr, LogLevel::Warning,
         notRead + "\"success\" is not true or false"},
        {"[1, 2]", nullptr, LogLevel::Warning, notRead + "the reply is not an object"},
        {"null", nullptr, LogLevel::Warning, notRead + "the reply is not an object"},
        {"<h1>502</h1>", nullptr, LogLevel::Warning,
         "CatchError in CountUser: The cloud function's reply is not JSON: <h1>502</h1>"},
    };
    // A success with an empty, missing or null count logs the success but stores nothing, and the
    // screen leaves. A count of two blanks is stored as it came and arms the field, though a later
    // start would count it as none.
    for (const auto& c : cases) {
        // A whole new installation each time, since a number stored by an earlier case would send
        // the next one straight to the main scene.
        NewInstall();
        Svc().Faults().AnswerNext("CallEndpoint", c.reply);
        Open();
        // Either ending stops the wait, so an unexpected one fails in the checks below, with the
        // log printed, and not after the full limit.
        ASSERT_TRUE(Until([this] { return Left() || Armed(); })) << c.reply;
        const auto lines = App().Log().Texts(c.level);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.says), lines.end())
            << c.reply << "\n"
            << testing::PrintToString(App().Log().Texts());
        if (c.stored) {
            ASSERT_TRUE(Armed()) << c.reply;
            EXPECT_EQ(Prefs().GetString("usernumber"), c.stored) << c.reply;
            EXPECT_EQ(Prefs().GetString("username"), Field().GetText()) << c.reply;
        } else {
            EXPECT_TRUE(Left()) << c.reply;
            EXPECT_FALSE(Prefs().HasKey("usernumber")) << c.reply;
            EXPECT_FALSE(Prefs().HasKey("username")) << c.reply;
        }
        EXPECT_TRUE(App().Log().Texts(LogLevel::Error).empty()) << c.reply;
    }
}

TEST_F(FirstSceneTest, ServicesStartedAlreadyAreUsedAsTheyAre) {
    // Initialised with nobody signed in: no second start-up and no sign-in, so the call fails.
    t->Await(Svc().Initialize({"production"}));
    ASSERT_FALSE(Svc().Authentication().IsSignedIn());
    Open();
    ASSERT_TRUE(Until([this] { return Left(); }));
    EXPECT_FALSE(Svc().Authentication().IsSignedIn());
    // Only the failing step matters here, so the reason that follows the prefix is left open.
    EXPECT_THAT(App().Log().Texts(LogLevel::Warning),
                testing::Contains(HasSubstr("CatchError in CountUser: ")));
    EXPECT_FALSE(Prefs().HasKey("usernumber"));
}

TEST_F(FirstSceneTest, TheNameRuleSwitchesSaveAndTheFieldColour) {
    ASSERT_NO_FATAL_FAILURE(OpenArmed());
    Field().characterLimit = 0;  // the scene's limit would cut the longest cases
    // The cases mark the bounds: 5 and 25 characters pass, 4 and 26 do not. A digit or an
    // underscore in front fails even at a length that would pass, while a digit at the end is
    // allowed.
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
    // Relies on the last case of the table, the empty name, still being in the field.
    EXPECT_FALSE(ui::ClickObject("SaveButton")) << "Save is off for an empty name";
    EXPECT_FALSE(Left());
}

TEST_F(FirstSceneTest, TypingKeepsOnlyLettersAndDigits) {
    ASSERT_NO_FATAL_FAILURE(OpenArmed());
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"Ab1", "Ab1"},           {"Жук9", "Жук9"},         {"a b", "ab"},
        {"x-y_z.!", "xyz"},       {"q\xE2\x82\xACw", "qw"},  // a currency sign
        {"\xD9\xA3", "\xD9\xA3"},  // an Arabic-Indic digit is a decimal digit
    };
    for (const auto& c : cases) {
        // SetText is not filtered and serves only to empty the field; the text under test has to
        // go in through TypeText.
        Field().SetText("");
        ASSERT_TRUE(ui::TypeText("NameField", c.typed)) << c.typed;
        EXPECT_EQ(Field().GetText(), c.kept) << c.typed;
    }
    // Backspace and the rule: deleting down to nothing turns Save off and the field red.
    Field().SetText("Brave");
    ASSERT_TRUE(ui::TypeText("NameField", "r"));
    EXPECT_EQ(Field().GetText(), "Braver");
    // Two deletions turn "Braver" into "Brav", 4 characters and one too few; the letter typed
    // below brings it back to 5.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(ui::PressKey("NameField", EditKey::Backspace));
    EXPECT_EQ(Field().GetText(), "Brav");
    EXPECT_FALSE(ButtonOf("SaveButton").interactable);
    EXPECT_EQ(FieldColour(), FirstSceneScript::kInvalidColour);
    ASSERT_TRUE(ui::TypeText("NameField", "o"));
    EXPECT_TRUE(ButtonOf("SaveButton").interactable);
    // The field is filled to its limit, so the 26th character has to be dropped, although TypeText
    // still answers true.
    Field().characterLimit = 25;
    Field().SetText(std::string(25, 'a'));
    ASSERT_TRUE(ui::TypeText("NameField", "b"));
    EXPECT_EQ(Field().Length(), 25) << "the scene's limit holds for typing";
}

TEST_F(FirstSceneTest, SaveStoresTheFieldsTextAndLeaves) {
    ASSERT_NO_FATAL_FAILURE(OpenArmed());
    const std::string number = Prefs().GetString("usernumber");
    Field().SetText("Brave");
    ASSERT_TRUE(ui::TypeText("NameField", "Кот7"));
    ASSERT_TRUE(ui::ClickObject("SaveButton"));
    // Read before another frame runs: the click itself stores the name, while the change of scene
    // is checked a frame later.
    EXPECT_EQ(Prefs().GetString("username"), "BraveКот7");
    EXPECT_EQ(Prefs().GetString("usernumber"), number);
    Frames(1);
    EXPECT_TRUE(Left());
    Restart();
    EXPECT_EQ(Prefs().GetString("username"), "BraveКот7") << "saved, not only written";
}

TEST_F(FirstSceneTest, NewNameClearsTheFieldThenProposesAnotherWithoutStoringIt) {
    ASSERT_NO_FATAL_FAILURE(OpenArmed());
    const std::string stored = Prefs().GetString("username");
    // An invalid text first, so that Save is off and the new name has something to turn back on.
    Field().SetText("1x");
    EXPECT_FALSE(ButtonOf("SaveButton").interactable);
    std::vector<std::string> changes;
    // Records each change, so that the order of clearing and filling can be checked and not just
    // the final text.
    Field().onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    // The first round starts from the invalid "1x", the other two from the valid name the round
    // before proposed.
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
    // A proposal is only shown. The name stored when the field was armed is still there after
    // three of them.
    EXPECT_EQ(Prefs().GetString("username"), stored);
    EXPECT_FALSE(Left());
}

TEST_F(FirstSceneTest, AFieldWithoutAnImageStillTakesTheName) {
    OpenEdited([](nlohmann::json& scene) {
        auto& components = ComponentsAt(scene, "Canvas/NameField");
        // Takes away the Image alone, so the field keeps working and only the colouring has
        // nothing to act on. The scene file has to give the field an Image, because erase needs an
        // iterator to an element.
        components.erase(
            std::find_if(components.begin(), components.end(),
                         [](const nlohmann::json& c) { return c["type"] == "Image"; }));
    });
    ASSERT_TRUE(Until([this] { return Armed(); }));
    ASSERT_EQ(Field().TargetImage(), nullptr);
    const std::string says = "FirstSceneScript: the name field has no image to colour";
    // This error does not stop the arming, unlike a missing Save button, which leaves the field
    // locked.
    EXPECT_THAT(App().Log().Texts(LogLevel::Error), testing::Contains(says));
    EXPECT_TRUE(ButtonOf("SaveButton").interactable);
    Field().SetText("1x");
    EXPECT_FALSE(ButtonOf("SaveButton").interactable) << "the rule still holds without colour";
    Field().SetText("Brave");
    ASSERT_TRUE(ui::TypeText("NameField", "r"));
    EXPECT_EQ(Field().GetText(), "Braver");
    ASSERT_TRUE(ui::ClickObject("SaveButton"));
    EXPECT_EQ(Prefs().GetString("username"), "Braver");
}

TEST_F(FirstSceneTest, HandlersWhoseObjectsWentLogAndDoWhatTheyCan) {
    ASSERT_NO_FATAL_FAILURE(OpenArmed());
    // Reads the log anew on each call, because the steps below add their lines one after another.
    const auto errors = [this] { return App().Log().Texts(LogLevel::Error); };

    // The field without Save: the rule still colours it.
    FindObject("SaveButton")->GetComponent<Button>()->Destroy();
    ASSERT_TRUE(ui::TypeText("NameField", "x"));
    // Set by code so that the name surely breaks the rule: it is too short and starts with a
    // digit.
    Field().SetText("1x");
    EXPECT_EQ(FieldColour(), FirstSceneScript::kInvalidColour);
    EXPECT_THAT(errors(), testing::Contains("FirstSceneScript: no Save button to switch"));

    // New name without the field: nothing to draw into, and the button stays usable.
    Field().Destroy();
    ASSERT_TRUE(ui::ClickObject("NewNameButton"));
    EXPECT_THAT(errors(), testing::Contains("FirstSceneScript: no name field for a new name"));
    EXPECT_TRUE(ButtonOf("NewNameButton").interactable);

    // Save without the field: the name drawn first stays stored, and the screen still leaves.
    NewInstall();
    // The newly opened scene has the controls again that were destroyed above, and this first
    // start has stored a name of its own.
    ASSERT_NO_FATAL_FAILURE(OpenArmed());
    const std::string stored = Prefs().GetString("username");
    Field().Destroy();
    ASSERT_TRUE(ui::ClickObject("SaveButton"));
    EXPECT_THAT(errors(), testing::Contains(
                              "FirstSceneScript: no name field to save; the stored name stays"));
    EXPECT_EQ(Prefs().GetString("username"), stored);
    Frames(1);
    EXPECT_TRUE(Left());
}

TEST_F(FirstSceneTest, AnObjectGoneWhileTheNumberIsFetchedLeavesTheFieldLocked) {
    Open();
    // One frame gets the start under way. The button has to go before the number arrives, because
    // the script checks its parts when it is about to arm the field.
    Frames(1);
    FindObject("SaveButton")->GetComponent<Button>()->Destroy();
    // The error line is what to wait for, since in this case the screen neither arms nor leaves.
    ASSERT_TRUE(Until([this] { return !App().Log().Texts(LogLevel::Error).empty(); }));
    EXPECT_THAT(App().Log().Texts(LogLevel::Error),
                testing::Contains(HasSubstr("FirstSceneScript: buttonSave is not set")));
    EXPECT_FALSE(Field().interactable) << "not armed with half its parts";
    EXPECT_FALSE(ui::TypeText("NameField", "x"));
    EXPECT_FALSE(ButtonOf("NewNameButton").interactable);
    EXPECT_FALSE(Left());
    // The number is stored before the parts are checked, so the failure does not take it back.
    EXPECT_EQ(Prefs().GetString("usernumber"), "1") << "what was stored before stays";
}

TEST_F(FirstSceneTest, TheLanguageButtonsSwitchAtOnceAndStoreTheChoice) {
    // The key has to be absent at the start, so that the index of 0 below comes from the default
    // and not from an earlier choice.
    ASSERT_FALSE(Prefs().HasKey("Localization"));
    auto& texts = App().Get<Localization>();
    Open();
    Frames(1);  // the buttons are set up before the first frame, while the number is fetched
    EXPECT_TRUE(Prefs().HasKey("Localization")) << "the missing key is written back";
    EXPECT_EQ(Prefs().GetInt("Localization"), 0);
    EXPECT_EQ(texts.SelectedIndex(), 0);
    EXPECT_FALSE(ButtonOf("EnglishButton").interactable);
    EXPECT_TRUE(ButtonOf("RussianButton").interactable);
    // A copy of the text, kept to compare with the label after the language has changed.
    const std::string englishSave = LabelOf("SaveButton");
    EXPECT_EQ(englishSave, texts.Get("UI_Text", "save"));

    EXPECT_FALSE(ui::ClickObject("EnglishButton")) << "the current language's button is off";
    ASSERT_TRUE(ui::ClickObject("RussianButton"));
    // The selection, the stored value and the two buttons change with the click itself; the label
    // is read only after one more frame.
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
    // Looked up again and not read through texts, which was taken from the application before the
    // restart.
    EXPECT_EQ(App().Get<Localization>().SelectedIndex(), 1);
    EXPECT_FALSE(ButtonOf("RussianButton").interactable);
    // Waits until the field is armed, so the switch back to English is tried in that state too,
    // and not just while the number is fetched.
    ASSERT_TRUE(Until([this] { return Armed(); }));
    ASSERT_TRUE(ui::ClickObject("EnglishButton"));
    EXPECT_EQ(App().Get<Localization>().SelectedIndex(), 0);
    EXPECT_EQ(Prefs().GetInt("Localization"), 0);
}

TEST_F(FirstSceneTest, AScriptWithoutItsObjectsLogsAnErrorAndStays) {
    const auto dir = std::filesystem::path(App().Options().dataDir) / "Scenes";
    std::filesystem::create_directories(dir);
    // The script stands alone in this scene, so every object it looks for is missing.
    std::ofstream(dir / "Bare.json")
        << R"({"objects": [{"name": "Screen", "components": [{"type": "FirstSceneScript"}]}]})";
    App().Scenes().SetSource(std::make_unique<SceneFileSource>(dir));
    ASSERT_TRUE(App().Scenes().OpenFirst("Bare"));
    // Half a second of game time, so that a step taken some frames after the start would show up
    // too.
    Frames(30);
    const auto errors = App().Log().Texts(LogLevel::Error);
    // Looks for the text inside each line, so whatever the script adds after it does not matter.
    const auto logged = [&](const std::string& text) {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& e) { return e.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(logged("FirstSceneScript: inputField is not set"))
        << testing::PrintToString(errors);
    EXPECT_TRUE(logged("FirstSceneScript: no active \"EnglishButton\" with a button"));
    EXPECT_TRUE(logged("FirstSceneScript: no active \"RussianButton\" with a button"));
    EXPECT_EQ(App().Scenes().ActiveName(), "Bare");
    // The start stops at the missing parts before the services are asked for anything, so no
    // number is used up.
    EXPECT_EQ(Svc().State(), ServicesState::Uninitialized);
}

}  // namespace
