/*
 * Checks text entry into an InputField: filtering, the caret, focus, and what its labels show. The
 * fixture builds one field with a text label and a placeholder and records every onValueChanged
 * call. Tests write through ui::TypeText and ui::PressKey, which find the field by name and focus
 * it first, through UiInput, which serves whatever has the focus, or through SetText, which skips
 * the validator. Lengths, indices and caret positions count UTF-16 units, while GetText returns
 * UTF-8.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/TextRaster.h"

using namespace engine;

namespace {

// Letters and digits of the Latin and Cyrillic alphabets, as a name field would take them.
char16_t LettersAndDigits(const std::u16string&, int, char16_t c) {
    const bool latin =
        (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    // The range takes in Ё and ё, which lie outside the run from А to я. The units of a surrogate
    // pair are above it, so emoji are refused.
    const bool cyrillic = c >= 0x0400 && c <= 0x04FF;
    // Returning 0 drops the unit, and any other value is what gets inserted.
    return latin || cyrillic ? c : 0;
}

// The field is made before changes is constructed, since members are initialised in order. Nothing
// in MakeField may alter the field's text once the listener is attached, or it would write to a
// vector that does not exist yet.
struct InputFieldTest : ui_test::UiFixture {
    InputField& field = MakeField();
    std::vector<std::string> changes;

    InputField& MakeField() {
        SceneObject& o = Box(canvas, "NameField", 100, 100, 600, 100);
        o.AddComponent<Image>();
        auto& f = o.AddComponent<InputField>();
        f.SetTextComponent(&Box(o, "Text", 0, 0, 600, 100).AddComponent<TextLabel>());
        auto& placeholder = Box(o, "Placeholder", 0, 0, 600, 100).AddComponent<TextLabel>();
        placeholder.text = "Your name";
        f.SetPlaceholder(&placeholder);
        f.onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
        return f;
    }
    // Both settings are needed: the field asks its validator under the Custom content type and
    // ignores it under the standard one.
    void UseValidator() {
        field.contentType = ContentType::Custom;
        field.validator = LettersAndDigits;
    }
};

TEST_F(InputFieldTest, TheValidatorSeesEachTypedUnitAndMayDropIt) {
    UseValidator();
    std::vector<std::pair<int, char16_t>> asked;
    // Wraps the usual validator to record what it is asked. The content type set by UseValidator
    // stays Custom.
    field.validator = [&](const std::u16string& text, int index, char16_t c) {
        asked.emplace_back(index, c);
        EXPECT_EQ(static_cast<int>(text.size()), index);  // typing at the end
        return LettersAndDigits(text, index, c);
    };
    // The index is where the unit would go. The space is offered at 2 and dropped, so "c" is
    // offered at 2 as well, and "!" then at 3.
    EXPECT_TRUE(ui::TypeText("NameField", "ab c!"));
    EXPECT_EQ(field.GetText(), "abc");
    EXPECT_EQ(changes, (std::vector<std::string>{"a", "ab", "abc"}));
    const std::vector<std::pair<int, char16_t>> expected{
        {0, u'a'}, {1, u'b'}, {2, u' '}, {2, u'c'}, {3, u'!'}};
    EXPECT_EQ(asked, expected);
}

TEST_F(InputFieldTest, TheValidatorsAnswerIsWhatGoesIn) {
    field.contentType = ContentType::Custom;
    field.validator = [](const std::u16string&, int, char16_t c) -> char16_t {
        // Lower case is shifted to upper, "o" to "O", and the digit passes as it is. The field
        // must insert the answer, not the unit typed.
        return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
    };
    ui::TypeText("NameField", "ok1");
    EXPECT_EQ(field.GetText(), "OK1");
}

TEST_F(InputFieldTest, StandardContentTypeTakesEveryPrintableCharacter) {
    field.validator = LettersAndDigits;  // installed, but the content type is standard
    // The newline and the tab are dropped by the field itself, as the validator is not asked here.
    ui::TypeText("NameField", "a b!\n\t");
    EXPECT_EQ(field.GetText(), "a b!");
}

TEST_F(InputFieldTest, CyrillicCountsOneUnitPerLetter) {
    UseValidator();
    std::vector<char16_t> asked;
    field.validator = [&](const std::u16string& t, int i, char16_t c) {
        asked.push_back(c);
        return LettersAndDigits(t, i, c);
    };
    ui::TypeText("NameField", "Иван 7");
    EXPECT_EQ(field.GetText(), "Иван7");
    // Four Cyrillic letters and a digit are 5 units, though they take 9 bytes in UTF-8.
    EXPECT_EQ(field.Length(), 5);
    EXPECT_EQ(asked, (std::vector<char16_t>{u'И', u'в', u'а', u'н', u' ', u'7'}));
    field.SetText("Ж😀");  // a character outside the basic plane is two units
    // One unit for the letter and two for the emoji make 3.
    EXPECT_EQ(field.Length(), 3);
    EXPECT_EQ(field.GetText(), "Ж😀");
}

TEST_F(InputFieldTest, ValueChangedFiresOnEveryChangeAndOnlyThen) {
    UseValidator();
    field.SetText("Not validated!");  // code is not filtered
    field.SetText("Not validated!");  // the same text again: nothing
    ui::TypeText("NameField", "?");   // dropped: no change
    field.SetText("");
    // Two entries for four calls: the repeated text and the dropped character must not fire the
    // event.
    EXPECT_EQ(changes, (std::vector<std::string>{"Not validated!", ""}));
    ui::PressKey("NameField", EditKey::Backspace);  // nothing to delete
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(InputFieldTest, EditingKeysWorkAtTheCaret) {
    field.SetText("abcd");
    // SetText leaves the caret at the end, at 4. Two steps left bring it to 2, between "b" and
    // "c".
    ui::PressKey("NameField", EditKey::Left);
    ui::PressKey("NameField", EditKey::Left);
    ui::PressKey("NameField", EditKey::Backspace);  // removes "b"
    EXPECT_EQ(field.GetText(), "acd");
    ui::PressKey("NameField", EditKey::Delete);  // removes "c"
    EXPECT_EQ(field.GetText(), "ad");
    // The caret stands at 1 after the two deletions, so the letter lands between "a" and "d".
    ui::TypeText("NameField", "Я");  // typed at the caret
    EXPECT_EQ(field.GetText(), "aЯd");
    ui::PressKey("NameField", EditKey::End);
    ui::PressKey("NameField", EditKey::Delete);  // nothing after the caret
    ui::PressKey("NameField", EditKey::Home);
    ui::PressKey("NameField", EditKey::Backspace);  // nothing before it
    EXPECT_EQ(field.GetText(), "aЯd");
    field.SetText("x😀");
    // Removing a single unit here would leave half a surrogate pair, which is not valid text.
    ui::PressKey("NameField", EditKey::Backspace);  // a pair of units goes at once
    EXPECT_EQ(field.GetText(), "x");
}

TEST_F(InputFieldTest, CharacterLimitCountsUnits) {
    field.characterLimit = 5;
    ui::TypeText("NameField", "Алёнушка");
    EXPECT_EQ(field.GetText(), "Алёну");
    // The limit holds for text set by code too: the validator is skipped, the length is not.
    field.SetText("abcdefgh");
    EXPECT_EQ(field.GetText(), "abcde");
}

TEST_F(InputFieldTest, AFieldThatIsNotInteractableCannotBeEdited) {
    field.SetText("keep");
    field.interactable = false;
    EXPECT_FALSE(ui::TypeText("NameField", "x"));
    EXPECT_FALSE(ui::PressKey("NameField", EditKey::Backspace));
    field.interactable = true;
    // The field's own flag is on again, so it is the group above it that now refuses the edit.
    canvas.AddComponent<CanvasGroup>().interactable = false;
    EXPECT_FALSE(ui::TypeText("NameField", "x"));
    // Type goes to the field without UiInput, so the field has to check its groups itself.
    field.Type("x");  // even straight calls
    EXPECT_EQ(field.GetText(), "keep");
}

TEST_F(InputFieldTest, FocusGoesWithTheLastPress) {
    auto& input = t.app.Get<ui::UiInput>();
    EXPECT_TRUE(ui::TypeText("NameField", "a"));
    EXPECT_TRUE(field.IsFocused());
    // The field covers (50, 50)-(350, 100) in the window, so this press is well outside it and
    // clears the focus.
    input.PointerDown(500, 900);  // on nothing
    input.PointerUp(500, 900);
    EXPECT_FALSE(field.IsFocused());
    // With nothing focused the text has no receiver, and Text reports that by returning false.
    EXPECT_FALSE(input.Text("b"));
    EXPECT_EQ(field.GetText(), "a");
}

TEST_F(InputFieldTest, ACapturingCanvasTakesTheKeysFromAFocusedField) {
    auto& input = t.app.Get<ui::UiInput>();
    ui::TypeText("NameField", "a");
    SceneObject& advert = MakeCanvas("Advert", 100);
    advert.GetComponent<Canvas>()->capturesInput = true;
    // The field is still focused, but the canvas above it swallows the key. The text is lost, not
    // kept for later.
    EXPECT_FALSE(input.Text("b"));
    advert.SetActive(false);
    // Hiding the canvas is enough: the focus was never given up, so no new press is needed.
    EXPECT_TRUE(input.Text("d"));
    EXPECT_EQ(field.GetText(), "ad");
    // A press while it is up lands on it and takes the focus away.
    advert.SetActive(true);
    // TypeText has to press the field first, and that press meets the capturing canvas instead.
    EXPECT_FALSE(ui::TypeText("NameField", "c"));
    advert.SetActive(false);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(field.GetText(), "ad");
}

TEST_F(InputFieldTest, TheLabelShowsTheTextAsTypedAndThePlaceholderOnlyWhenEmpty) {
    TextLabel* label = field.TextComponent();
    SceneObject& placeholder = field.Placeholder()->Object();
    EXPECT_TRUE(placeholder.ActiveSelf());
    field.SetText("<b>Ann</b>");
    EXPECT_EQ(label->text, "<b>Ann</b>");
    // The field turns rich text off on its label, so tags a user types are shown as letters and do
    // not style the text.
    EXPECT_FALSE(label->richText);
    EXPECT_FALSE(placeholder.ActiveSelf());
    field.SetText("");
    EXPECT_TRUE(placeholder.ActiveSelf());
}

TEST_F(InputFieldTest, APressOnTheFocusedFieldPutsTheCaretAtTheNearestBoundary) {
    auto& input = t.app.Get<ui::UiInput>();
    TextLabel* label = field.TextComponent();
    const auto rect = ScreenRect(label->Object(), 540, 960);
    // The rectangle may be missing, so this has to hold before it is read below.
    ASSERT_TRUE(rect);
    const float y = rect->y + rect->h / 2;
    const float scale = 0.5f;  // 540 x 960 pixels for 1080 x 1920 units
    const TextStyle style{label->bold, label->color, label->fontSize};
    // Measures with the label's own style and the window's scale, so the widths match the text as
    // it is drawn.
    const auto width = [&](const char* text) { return MeasureTextWidth(text, style, scale); };
    ASSERT_GT(width("abc"), 0) << "needs the UI font";
    // A full click at x, at the label's middle height, returning where the caret ended up.
    const auto press = [&](float x) {
        input.PointerDown(x, y);
        input.PointerUp(x, y);
        return field.CaretPosition();
    };

    field.SetText("abcdef");  // centred in its label
    // Centred text begins after half of the width it leaves free.
    const float left = rect->x + (rect->w - width("abcdef")) / 2;
    EXPECT_EQ(press(left + width("a")), 6) << "the press that focuses leaves the caret at the end";
    // One pixel past the boundary after "c", which is still the nearest one. The next press, one
    // pixel short of the boundary after "b", gives 2 in the same way.
    EXPECT_EQ(press(left + width("abc") + 1), 3);
    EXPECT_EQ(press(left + width("ab") - 1), 2);
    EXPECT_EQ(press(rect->x + 2), 0) << "left of the text";
    EXPECT_EQ(press(rect->x + rect->w - 2), 6) << "right of the text";
    press(left + width("abc"));
    ASSERT_TRUE(ui::TypeText("NameField", "X"));  // the helper keeps the caret of a focused field
    EXPECT_EQ(field.GetText(), "abcXdef");
    ASSERT_TRUE(ui::PressKey("NameField", EditKey::Backspace));
    EXPECT_EQ(field.GetText(), "abcdef");

    // Left alignment makes the text begin at the rectangle's edge, so no centring has to be worked
    // out.
    label->alignment = {HAlign::Left, VAlign::Middle};
    field.SetText("a\U0001F600b");  // a pair of units in the middle
    const int caret = press(rect->x + width("a") + width("\U0001F600") / 2 + 1);
    // The press falls near the middle of the emoji, so either side of it will do. Position 2 is
    // wrong, as it would split the pair.
    EXPECT_TRUE(caret == 1 || caret == 3) << caret;
}

}  // namespace
