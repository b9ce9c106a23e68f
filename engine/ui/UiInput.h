#pragma once

#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/LiveObject.h"
#include "engine/ui/InputField.h"

union SDL_Event;

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace engine::ui {

// Routes the player's pointer, key and text input to the UI. Pointer positions are window
// pixels, origin top left, in the same window size that the UI is drawn for. The top-most UI
// object under the pointer takes it: later canvases in drawing order, and later objects in
// hierarchy order, lie on top. Objects that take the pointer are images and labels with
// `hitTarget`, buttons and input fields, except below a CanvasGroup with blocksInput off; the
// nearest button or field at or above the object taken handles it, and a covered button gets
// nothing. A click is a press and a release on the same button. A press on an interactable
// input field gives it the focus (caret at the end); a press anywhere else takes it away.
// Text and editing keys go to the focused field.
class UiInput : public Module {
public:
    explicit UiInput(Application& app) : app_(app) {}

    void SetWindowSize(int width, int height);
    int WindowWidth() const { return width_; }
    int WindowHeight() const { return height_; }

    // Takes an SDL event (mouse buttons, fingers, text input, editing keys, window resizes);
    // answers whether the UI used it.
    bool HandleEvent(const SDL_Event& event);

    // Answer whether a button or field handled them.
    bool PointerDown(float x, float y);
    bool PointerUp(float x, float y);
    bool Text(std::string_view utf8);
    bool Key(EditKey key);

    // The top-most object under the point that takes the pointer, or null.
    const SceneObject* HitTest(float x, float y);

    InputField* Focused();
    void SetFocus(InputField* field);

private:
    bool CapturedBelowFocus();
    Application& app_;
    int width_ = 1080;
    int height_ = 1920;
    Handle<Button> pressed_;
    Handle<InputField> focused_;
};

// Test and tool helpers that act through the same routing as the player. Each finds an active
// object by name and works at the centre of its screen rectangle, so a covered or disabled
// button, or a blocked field, ignores them as it ignores the player.
// Presses and releases the pointer on the object; answers whether a button's click ran.
bool ClickObject(std::string_view name);
// Clicks the field to focus it, then types `utf8`; answers whether the field had the focus.
bool TypeText(std::string_view fieldObjectName, std::string_view utf8);
bool PressKey(std::string_view fieldObjectName, EditKey key);

}  // namespace engine::ui
