#pragma once

#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/LiveObject.h"
#include "engine/ui/InputField.h"

union SDL_Event;

namespace engine {
class Button;
class SceneObject;
class ScrollView;
}  // namespace engine

namespace engine::ui {

// Routes the player's pointer, key and text input to the UI. Pointer positions are window
// pixels, origin top left, in the same window size that the UI is drawn for. The top-most UI
// object under the pointer takes it: later canvases in drawing order, and later objects in
// hierarchy order, lie on top. Objects that take the pointer are images and labels with
// `hitTarget`, buttons and input fields (inside the scroll views they lie in), except below a
// CanvasGroup with blocksInput off; the nearest button or field at or above the object taken
// handles it, and a covered button gets nothing. A click is a press and a release on the same
// button. A press on an interactable input field gives it the focus (caret at the end), a press
// on the focused field puts the caret at the nearest character boundary, and a press anywhere
// else takes the focus away. Text and editing keys go to the focused field.
//
// Made with the first canvas; it then hooks the UI into the render system: the window's
// events come here and the overlay is drawn from BuildUiDrawList.
class UiInput : public Module {
public:
    explicit UiInput(Application& app);

    void SetWindowSize(int width, int height);
    int WindowWidth() const { return width_; }
    int WindowHeight() const { return height_; }

    // Takes an SDL event (mouse buttons, fingers, text input, editing keys, window resizes);
    // answers whether the UI used it.
    bool HandleEvent(const SDL_Event& event);

    // Answer whether a button or field handled them.
    bool PointerDown(float x, float y);
    bool PointerUp(float x, float y);
    // A pointer moved while pressed drags the scroll view it was pressed on; once it has moved
    // more than kDragThreshold pixels the press is a drag and no click.
    bool PointerMove(float x, float y);
    // Scrolls the top-most scroll view under the point; `notches` > 0 towards the top.
    bool Wheel(float x, float y, float notches);
    static constexpr float kDragThreshold = 10;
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
    Handle<ScrollView> dragView_;
    bool pointerDown_ = false;
    bool dragging_ = false;
    float lastX_ = 0, lastY_ = 0, moved_ = 0;
};

// Test and tool helpers that act through the same routing as the player. Each finds an active
// object by name and works at the centre of its screen rectangle, so a covered or disabled
// button, or a blocked field, ignores them as it ignores the player.
// Presses and releases the pointer on the object; answers whether a button's click ran.
bool ClickObject(std::string_view name);
// Clicks the field to focus it (unless it has the focus), then types `utf8` at the caret;
// answers whether the field had the focus.
bool TypeText(std::string_view fieldObjectName, std::string_view utf8);
bool PressKey(std::string_view fieldObjectName, EditKey key);

}  // namespace engine::ui
