#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/SubtreeLink.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiComponent.h"

namespace engine {

// What a text input field accepts by typing: any printable character (standard), or what its
// validator lets through (custom). Text set by code is never checked.
enum class ContentType { Standard, Custom };

// Keys that edit a field.
enum class EditKey { Backspace, Delete, Left, Right, Home, End };

// A one-line text input field. Its text is kept in UTF-16, so lengths, the caret and the
// validator's characters count in 16-bit units (a Cyrillic letter is one unit); the events and
// GetText/SetText speak UTF-8. The player types into it once it has the focus (UiInput); each
// typed unit is offered to the validator, which answers the unit to insert or 0 to drop it.
// `onValueChanged` fires with the new text whenever the text changes, by typing, by a key or
// by SetText, never when it is set to the text it already has. `textLabel` shows the text
// (always without markup); `placeholder` is shown while the text is empty.
//
// Scene file: {"type": "InputField", "text": "...", "contentType": "standard" | "custom",
//   "interactable": true, "characterLimit": 25, "targetImage": "Path", "textLabel": "Path",
//   "placeholder": "Path"}
class InputField : public Copyable<InputField, UiComponent> {
public:
    UiKind Kind() const override { return UiKind::InputField; }

    using Validator =
        std::function<char16_t(const std::u16string& text, int index, char16_t added)>;

    InputField() = default;
    // A copy keeps the settings and the text, not the validator or the listeners added by code.
    InputField(const InputField& other);

    ContentType contentType = ContentType::Standard;
    Validator validator;
    Event<const std::string&> onValueChanged;
    bool interactable = true;
    int characterLimit = 0;  // in UTF-16 units; 0: no limit

    std::string GetText() const;
    const std::u16string& Text16() const { return text_; }
    int Length() const { return static_cast<int>(text_.size()); }
    // Replaces the text without the validator (the character limit still applies); fires
    // onValueChanged when it differs.
    void SetText(std::string_view utf8);

    int CaretPosition() const { return caret_; }
    void SetCaretPosition(int index);
    // Where the caret stands before unit `index`, in window pixels from the left of the text
    // label's rect, for a label `labelWidth` pixels wide drawn at `scale` pixels per canvas
    // unit (one line, as the label aligns it); 0 without a label.
    float CaretOffset(int index, float labelWidth, float scale);
    // Puts the caret at the character boundary nearest to window pixel column `x`, as a click
    // on the field does; a surrogate pair is never split.
    void PlaceCaretAt(float x, int windowWidth, int windowHeight);

    Image* TargetImage();
    void SetTargetImage(Image* image) { targetImage_.Set(image); }
    TextLabel* TextComponent();
    void SetTextComponent(TextLabel* label);
    TextLabel* Placeholder();
    void SetPlaceholder(TextLabel* label);

    bool IsInteractableInHierarchy() const;
    bool IsFocused() const;

    // Editing as the player does it (UiInput routes focused input here); ignored while the
    // field is not interactable. Typed text arrives as UTF-8.
    void Type(std::string_view utf8);
    void Press(EditKey key);

    void OnCreate() override;

private:
    void Replace(std::u16string text, int caret);
    void Show();

    std::u16string text_;
    int caret_ = 0;
    ui::LinkedHandle<Image> targetImage_;
    ui::LinkedHandle<TextLabel> textLabel_;
    ui::LinkedHandle<TextLabel> placeholder_;
};

}  // namespace engine
