/*
 * Builds a UI scene from JSON text and checks that components, fields, object references and click
 * bindings arrive as written. A small script registered under its own type name receives the bound
 * click, which links the file's strings to a real C++ method. The last test loads wrong values
 * into a second scene and expects log lines and defaults instead of a failed load.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/UiQuery.h"

using namespace engine;

namespace {

// Counts its calls, so a test can tell one click from none or two.
class MenuProbe : public Script {
public:
    int started = 0;
    void StartGame() { ++started; }
};

// Built during static initialisation, before the tests run, so the type is known when a scene is
// loaded. Both strings must match the "type", "component" and "method" values in the scene text.
const Registrar<MenuProbe> kProbe("UiTestMenuProbe",
                                  [](auto& t) { t.Method("StartGame", &MenuProbe::StartGame); });

// Holds values that differ from one another so that mixed-up fields show. References come in two
// forms: a full path such as "Canvas/Panel/PlayButton" and the bare name "NameField". The play
// label has richText off, so its "<b>" must survive as plain characters, and the name field
// already has text, which decides whether its hint shows.
const char* kScene = R"({"objects": [
  {"name": "Menu", "components": [{"type": "UiTestMenuProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "sortOrder": 3,
                                     "referenceResolution": [1080, 1920]}],
   "children": [
    {"name": "Panel", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-80, -80],
        "pivot": [0.5, 0.5], "anchoredPosition": [0, 0]},
       {"type": "CanvasGroup", "alpha": 0.5, "interactable": true, "blocksInput": true}],
     "children": [
      {"name": "PlayButton", "components": [
         {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
          "pivot": [0.5, 0], "sizeDelta": [400, 120], "anchoredPosition": [0, 100]},
         {"type": "Image", "color": "#FFEB04"},
         {"type": "Button", "targetImage": "Canvas/Panel/PlayButton", "disabledTint": [0.5, 0.5, 0.5, 1],
          "onClick": [{"target": "Menu", "component": "UiTestMenuProbe", "method": "StartGame"}]}],
       "children": [
        {"name": "PlayText", "components": [
           {"type": "TextLabel", "text": "<b>Play</b>", "fontSize": 48, "color": [0, 0, 0, 1],
            "alignment": "middle centre", "wrap": false, "bold": true, "richText": false}]}]},
      {"name": "NameField", "components": [
         {"type": "RectTransform", "sizeDelta": [600, 100]},
         {"type": "Image"},
         {"type": "InputField", "text": "Ann", "contentType": "custom", "characterLimit": 25,
          "targetImage": "NameField", "textLabel": "Canvas/Panel/NameField/Text",
          "placeholder": "Canvas/Panel/NameField/Hint"}],
       "children": [
        {"name": "Text", "components": [{"type": "TextLabel"}]},
        {"name": "Hint", "components": [{"type": "TextLabel", "text": "Name"}]}]}]}]}]})";

// Loads the scene anew for each test, so one test switching a group off cannot affect the next.
// The application is declared before the scene reference because opening the scene needs it.
struct UiSceneFileTest : ::testing::Test {
    testing_support::TestApp t;
    Scene& scene = t.app.Scenes().OpenEmpty("UiScene");
    // EXPECT rather than ASSERT, since the latter returns from the function and cannot be used in
    // a constructor.
    UiSceneFileTest() { EXPECT_TRUE(BuildSceneFromJson(scene, nlohmann::json::parse(kScene))); }
};

TEST_F(UiSceneFileTest, ComponentsAndFieldsComeFromTheFile) {
    // A field or type the loader had complained about would show up here even if no check below
    // looks at it.
    EXPECT_EQ(t.app.Log().Texts(LogLevel::Warning).size(), 0u);
    EXPECT_EQ(t.app.Log().Texts(LogLevel::Error), std::vector<std::string>{});
    EXPECT_EQ(scene.FindPath("Canvas")->GetComponent<Canvas>()->sortOrder, 3);
    const auto* panel = scene.FindPath("Canvas/Panel")->GetComponent<RectTransform>();
    EXPECT_EQ(panel->sizeDelta, (Vec2{-80, -80}));
    EXPECT_FLOAT_EQ(scene.FindPath("Canvas/Panel")->GetComponent<CanvasGroup>()->alpha, 0.5f);
    SceneObject& play = *scene.FindPath("Canvas/Panel/PlayButton");
    Button* button = play.GetComponent<Button>();
    // The path in the file must have been resolved to the very component on this object, so
    // pointers are compared.
    EXPECT_EQ(button->TargetImage(), play.GetComponent<Image>());
    EXPECT_EQ(button->disabledTint, (Color{0.5f, 0.5f, 0.5f, 1}));
    // "#FFEB04" is FF = 255, EB = 235 and 04 = 4; alpha is not given and comes out as 255.
    EXPECT_EQ(ToColor32(play.GetComponent<Image>()->color), (Color32{255, 235, 4, 255}));
    // The label sits on the child PlayText, so this also checks that the search goes below the
    // button itself.
    TextLabel* label = FirstTextLabel(play);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "<b>Play</b>");
    EXPECT_FLOAT_EQ(label->fontSize, 48);
    EXPECT_TRUE(label->bold);
    EXPECT_FALSE(label->richText);
    EXPECT_FALSE(label->wrap);
    auto* field = scene.FindPath("Canvas/Panel/NameField")->GetComponent<InputField>();
    EXPECT_EQ(field->GetText(), "Ann");
    EXPECT_EQ(field->contentType, ContentType::Custom);
    EXPECT_EQ(field->characterLimit, 25);
    // The label has no text of its own in the file; "Ann" reaches it from the field.
    EXPECT_EQ(field->TextComponent()->text, "Ann");
    // The placeholder is switched off because the field is not empty.
    EXPECT_FALSE(scene.FindPath("Canvas/Panel/NameField/Hint")->ActiveSelf());
}

TEST_F(UiSceneFileTest, ClicksBoundInTheFileCallTheScript) {
    auto* menu = scene.FindPath("Menu")->GetComponent<MenuProbe>();
    EXPECT_TRUE(ui::ClickObject("PlayButton"));
    EXPECT_EQ(menu->started, 1);
    // The group is on the panel, the button's parent, so this checks that the setting reaches
    // descendants. The click is then refused and the count stays at 1.
    scene.FindPath("Canvas/Panel")->GetComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(ui::ClickObject("PlayButton"));
    EXPECT_EQ(menu->started, 1);
}

TEST_F(UiSceneFileTest, BadValuesAreLoggedAndKeepTheDefaults) {
    Scene& other = t.app.Scenes().OpenEmpty("Bad");
    // Bad field values do not fail the load: it still returns true, and the objects and components
    // exist with the defaults checked below.
    EXPECT_TRUE(BuildSceneFromJson(other, nlohmann::json::parse(R"({"objects": [
      {"name": "C", "components": [{"type": "Canvas"}], "children": [
        {"name": "L", "components": [{"type": "TextLabel", "alignment": "sideways"}]},
        {"name": "F", "components": [{"type": "InputField", "contentType": "emoji"}]},
        {"name": "B", "components": [{"type": "Button", "onClick": 3}]}]}]})")));
    EXPECT_EQ(other.FindPath("C/L")->GetComponent<TextLabel>()->alignment, TextAlignment{});
    EXPECT_EQ(other.FindPath("C/F")->GetComponent<InputField>()->contentType,
              ContentType::Standard);
    // Each message names the component and the rejected value or field, so whoever edits the scene
    // file can find the mistake.
    EXPECT_TRUE(t.app.Log().ContainsPrefix("TextLabel: unknown alignment \"sideways\""));
    EXPECT_TRUE(t.app.Log().ContainsPrefix("InputField: unknown content type \"emoji\""));
    EXPECT_TRUE(t.app.Log().ContainsPrefix("Button: \"onClick\" must be a list of calls"));
}

}  // namespace
