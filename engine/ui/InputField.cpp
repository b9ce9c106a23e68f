/*
 * Edits one line of UTF-16 text and keeps its labels in step. SetText, Type and Press each prepare
 * a new text and caret and hand both to Replace, which stores them, refreshes the labels through
 * Show and then notifies listeners. Caret placement works the other way: it measures prefixes of
 * the text as the label draws it and picks the boundary nearest to a click. The linked image and
 * labels are resolved on use, so a copied field finds the parts of its own copy.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/text/Unicode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextRaster.h"
#include "engine/ui/UiInput.h"

namespace engine {

namespace {
// Characters above U+FFFF take two units, a high one followed by a low one; the editing code uses
// these tests to keep both together.
bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}
// Line breaks and tabs count as control characters, so typing cannot add a second line.
bool IsControl(char16_t c) {
    return c < 0x20 || c == 0x7F;
}
}  // namespace

InputField::InputField(const InputField& other)
    : Copyable<InputField, UiComponent>(other),
      contentType(other.contentType),
      interactable(other.interactable),
      characterLimit(other.characterLimit),
      text_(other.text_),
      caret_(other.caret_) {
    // Each link is recorded relative to the original's object and resolved by the first Get on the
    // copy. The copy's children must exist by then, because a failed lookup leaves the handle
    // empty from then on.
    targetImage_.CopyFrom(other.targetImage_, other.Object());
    textLabel_.CopyFrom(other.textLabel_, other.Object());
    placeholder_.CopyFrom(other.placeholder_, other.Object());
}

std::string InputField::GetText() const {
    return unicode::ToUtf8(text_);
}

void InputField::SetText(std::string_view utf8) {
    std::u16string text = unicode::ToUtf16(utf8);
    if (characterLimit > 0 && static_cast<int>(text.size()) > characterLimit) {
        text.resize(static_cast<std::size_t>(characterLimit));
        // The cut may fall inside a surrogate pair. With a limit of 3, "ab" plus an emoji (4
        // units) is cut to 3, and the stray high half is then dropped, leaving "ab".
        if (!text.empty() && IsHighSurrogate(text.back()))
            text.pop_back();
    }
    // Taken before the text is moved away in the call below; the caret ends up behind the last
    // unit.
    const int caret = static_cast<int>(text.size());
    Replace(std::move(text), caret);
}

void InputField::SetCaretPosition(int index) {
    caret_ = std::clamp(index, 0, Length());
}

float InputField::CaretOffset(int index, float labelWidth, float scale) {
    TextLabel* label = TextComponent();
    if (!label)
        return 0;
    const TextStyle style{label->bold, label->color, label->fontSize};
    // Alignment depends on the width of the whole text, not just the part before the caret. In a
    // label 200 wide, centred text 80 wide starts at 60, so a caret after a prefix 30 wide stands
    // at 90.
    const float all = MeasureTextWidth(GetText(), style, scale);
    float x = 0;
    if (label->alignment.h == HAlign::Centre)
        x += (labelWidth - all) / 2;
    if (label->alignment.h == HAlign::Right)
        x += labelWidth - all;
    const std::u16string before =
        text_.substr(0, static_cast<std::size_t>(std::clamp(index, 0, Length())));
    return x + MeasureTextWidth(unicode::ToUtf8(before), style, scale);
}

void InputField::PlaceCaretAt(float x, int windowWidth, int windowHeight) {
    TextLabel* label = TextComponent();
    const Canvas* canvas = RootCanvasOf(Object());
    if (!label || !canvas)
        return;
    const auto rect = ScreenRect(label->Object(), windowWidth, windowHeight);
    if (!rect)
        return;
    const float scale = canvas->ScaleFactor(windowWidth, windowHeight);
    // Both sides of the comparison are pixels from the label's left edge, as CaretOffset returns
    // them.
    const float target = x - rect->x;
    int best = 0;
    float bestDistance = std::abs(CaretOffset(0, rect->w, scale) - target);
    // Index 0 is the starting candidate and Length() is a valid one, the end of the text. With
    // boundaries at 0, 10 and 20 and a target of 14, the distances are 14, 4 and 6, so the caret
    // goes to 1. On a tie the earlier boundary stays.
    for (int i = 1; i <= Length(); ++i) {
        if (i < Length() && IsLowSurrogate(text_[static_cast<std::size_t>(i)]))
            continue;  // inside a pair
        const float distance = std::abs(CaretOffset(i, rect->w, scale) - target);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    caret_ = best;
}

Image* InputField::TargetImage() {
    // An explicit link wins; otherwise the image on the field's own object serves, looked up anew
    // on each call.
    if (Image* set = targetImage_.Get(Object()))
        return set;
    return Object().GetComponent<Image>();
}

TextLabel* InputField::TextComponent() {
    return textLabel_.Get(Object());
}

void InputField::SetTextComponent(TextLabel* label) {
    textLabel_.Set(label);
    // Shows the held text at once, overwriting what the label had, so text and label may be set in
    // either order.
    Show();
}

TextLabel* InputField::Placeholder() {
    return placeholder_.Get(Object());
}

void InputField::SetPlaceholder(TextLabel* label) {
    placeholder_.Set(label);
    Show();
}

bool InputField::IsInteractableInHierarchy() const {
    // The field's own flag, its active state and the groups above it must all allow input.
    return interactable && IsActive() && EffectiveGroup(Object()).interactable;
}

bool InputField::IsFocused() const {
    auto* input = Application::Current().Find<ui::UiInput>();
    return input && input->Focused() == this;
}

void InputField::Type(std::string_view utf8) {
    if (!IsInteractableInHierarchy())
        return;
    const std::u16string typed = unicode::ToUtf16(utf8);
    std::size_t i = 0;
    while (i < typed.size()) {
        // One character at a time: a surrogate pair goes in whole or not at all.
        const std::size_t n =
            (IsHighSurrogate(typed[i]) && i + 1 < typed.size() && IsLowSurrogate(typed[i + 1])) ? 2
                                                                                                : 1;
        // Read afresh for each character, since Replace runs listeners that may have changed the
        // text or caret. The edit happens on this copy, so a refused character leaves the field
        // untouched.
        std::u16string text = text_;
        int caret = caret_;
        bool dropped = false;
        // Both halves of a pair must pass. With a limit of 5 and 4 units present, the first half
        // of an emoji fits but the second does not, so neither is kept.
        for (std::size_t k = 0; k < n && !dropped; ++k) {
            char16_t c = typed[i + k];
            if (IsControl(c)) {
                dropped = true;
                break;
            }
            // A custom field without a validator accepts the same input as a standard one. For the
            // second half of a pair, the validator sees the first already inserted.
            if (contentType == ContentType::Custom && validator)
                c = validator(text, caret, c);
            if (c == 0 || (characterLimit > 0 && static_cast<int>(text.size()) >= characterLimit)) {
                dropped = true;
                break;
            }
            text.insert(text.begin() + caret, c);
            ++caret;
        }
        // Replace runs once per accepted character, so typing "abc" notifies listeners three
        // times.
        if (!dropped)
            Replace(std::move(text), caret);
        i += n;
    }
}

void InputField::Press(EditKey key) {
    if (!IsInteractableInHierarchy())
        return;
    std::u16string text = text_;
    int caret = caret_;
    // Gives the width of the character ending at `at`, which must be above 0; a lone surrogate
    // counts as one unit.
    const auto unitsBefore = [&](int at) {
        return (at >= 2 && IsLowSurrogate(text[at - 1]) && IsHighSurrogate(text[at - 2])) ? 2 : 1;
    };
    const auto unitsAfter = [&](int at) {
        return (at + 1 < static_cast<int>(text.size()) && IsHighSurrogate(text[at]) &&
                IsLowSurrogate(text[at + 1]))
                   ? 2
                   : 1;
    };
    switch (key) {
        case EditKey::Backspace:
            if (caret == 0)
                return;
            caret -= unitsBefore(caret);
            // `caret_` still holds the old position, so the difference is the number of units
            // removed. After "a" and an emoji the caret moves from 3 to 1 and two units go.
            text.erase(static_cast<std::size_t>(caret), static_cast<std::size_t>(caret_ - caret));
            break;
        case EditKey::Delete:
            if (caret >= Length())
                return;
            // The caret stays put; the text behind it closes up.
            text.erase(static_cast<std::size_t>(caret),
                       static_cast<std::size_t>(unitsAfter(caret)));
            break;
        case EditKey::Left:
            if (caret > 0)
                caret -= unitsBefore(caret);
            break;
        case EditKey::Right:
            if (caret < Length())
                caret += unitsAfter(caret);
            break;
        case EditKey::Home:
            caret = 0;
            break;
        case EditKey::End:
            caret = Length();
            break;
    }
    // Caret keys pass the text unchanged, so Replace only stores the caret and fires no event.
    Replace(std::move(text), caret);
}

void InputField::OnCreate() {
    // Copying a field fills in its text without touching a label, so the labels are brought in
    // line here.
    Show();
}

void InputField::Replace(std::u16string text, int caret) {
    // Must be compared before the move below overwrites the old text.
    const bool changed = text != text_;
    text_ = std::move(text);
    // Clamped after the text is stored, because Length() reads the new text.
    caret_ = std::clamp(caret, 0, Length());
    if (!changed)
        return;
    Show();
    // A copy of the text: a listener may change it again.
    const std::string now = GetText();
    // Comes last, when text, caret and labels agree. A listener that calls SetText re-enters
    // Replace, and this ends once it sets the text already present.
    onValueChanged.Invoke(now);
}

void InputField::Show() {
    if (!Object().IsAlive())
        return;
    if (TextLabel* label = TextComponent()) {
        // Markup is switched off so that a typed "<b>" appears as written.
        label->richText = false;
        label->text = GetText();
    }
    if (TextLabel* placeholder = Placeholder()) {
        SceneObject& o = placeholder->Object();
        // A placeholder on the field's own object is left alone, since hiding it would deactivate
        // the field itself.
        if (&o != &Object())
            o.SetActive(text_.empty());
    }
}

namespace {
// Text and links go through the setters so that the labels follow; links also need the scene
// context to turn a path into a component.
const Registrar<InputField> kReg("InputField", [](auto& t) {
    t.Field("interactable", &InputField::interactable)
        .Field("characterLimit", &InputField::characterLimit)
        .Setter("text", [](InputField& f, const nlohmann::json& j,
                           const SceneContext&) { f.SetText(j.get<std::string>()); })
        .Setter("contentType",
                [](InputField& f, const nlohmann::json& j, const SceneContext&) {
                    const std::string v = j.get<std::string>();
                    if (v == "standard") {
                        f.contentType = ContentType::Standard;
                    } else if (v == "custom") {
                        f.contentType = ContentType::Custom;
                    } else {
                        // The content type keeps its current value, which is Standard on a fresh
                        // field.
                        Log::Warning("InputField: unknown content type \"" + v + "\" on " +
                                     f.Object().Path() + "; keeping standard");
                    }
                })
        .Setter("targetImage",
                [](InputField& f, const nlohmann::json& j, const SceneContext& ctx) {
                    f.SetTargetImage(ctx.ResolveComponent<Image>(j));
                })
        .Setter("textLabel",
                [](InputField& f, const nlohmann::json& j, const SceneContext& ctx) {
                    f.SetTextComponent(ctx.ResolveComponent<TextLabel>(j));
                })
        .Setter("placeholder", [](InputField& f, const nlohmann::json& j, const SceneContext& ctx) {
            f.SetPlaceholder(ctx.ResolveComponent<TextLabel>(j));
        });
});
}  // namespace

}  // namespace engine
