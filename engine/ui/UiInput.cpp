/*
 * Routes pointer, wheel, touch and keyboard input to the UI. HandleEvent turns SDL events into
 * calls in drawn pixels; the pointer methods find the top-most object with TopMost, climb to its
 * button or field with ReceiverOf, and keep the pressed button, the dragged scroll view and the
 * focused field between calls. A gesture runs PointerDown, PointerMove, PointerUp, while text and
 * keys go to the focused field. ClickObject, TypeText and PressKey take the same path by object
 * name, so whatever covers an object stops them too.
 */
#include "engine/ui/UiInput.h"

#include <SDL.h>

#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTraversal.h"

namespace engine::ui {

namespace {

// Does not ask whether the button or field is interactable: a disabled one still keeps the pointer
// from reaching what lies beneath it.
bool TakesPointer(const UiParts& p) {
    if (p.button || p.field)
        return true;
    for (const Image* i : p.images) {
        if (i->hitTarget)
            return true;
    }
    for (const TextLabel* l : p.labels) {
        if (l->hitTarget)
            return true;
    }
    return false;
}

bool IsScrollView(const UiParts& p) {
    return p.scroll != nullptr;
}

// The top-most object under the point that `takes` accepts, as pointer input finds it.
const SceneObject* TopMost(Application& app, int width, int height, float x, float y,
                           bool (*takes)(const UiParts&)) {
    // Nodes arrive back to front, so each match replaces the one before and the last one is on
    // top.
    const SceneObject* hit = nullptr;
    int firstCanvas = 0;  // canvases below a capturing one take nothing
    VisitUi(app, width, height, [&](const UiNode& n) {
        // Runs before the position tests, so a capturing canvas cancels hits below it even at a
        // point where it shows nothing itself. With canvases 0, 1 and 2 and 1 capturing, a hit in
        // 0 is forgotten while 2 can still take the pointer.
        if (n.canvas.capturesInput && &n.object == &n.canvas.Object()) {
            firstCanvas = n.canvasIndex;
            hit = nullptr;
        }
        if (n.canvasIndex < firstCanvas || !n.group.blocksInput)
            return;
        if (!n.rect.Contains(x, y) || !n.clip.Contains(x, y) || !takes(n.parts))
            return;
        hit = &n.object;
    });
    return hit;
}

// The button or field nearest at or above the object hit: a field inside a button's object
// takes input itself.
struct Receiver {
    Button* button = nullptr;
    InputField* field = nullptr;
};

// On one object the button is asked before the field. The climb ends at the root canvas, after its
// own components have been looked at, so nothing above that canvas receives the input.
Receiver ReceiverOf(const SceneObject* o) {
    for (; o; o = o->Parent()) {
        if (auto* b = o->GetComponent<Button>())
            return {b, nullptr};
        if (auto* f = o->GetComponent<InputField>())
            return {nullptr, f};
        if (auto* c = o->GetComponent<Canvas>(); c && c->IsRoot())
            break;
    }
    return {};
}

}  // namespace

UiInput::UiInput(Application& app) : app_(app) {
    auto& render = app.Get<RenderSystem>();
    render.SetOverlayBuilder(BuildUiDrawList);
    render.SetEventHandler([&app](const SDL_Event& e) { app.Get<UiInput>().HandleEvent(e); });
}

void UiInput::SetWindowSize(int width, int height) {
    if (width > 0 && height > 0) {
        width_ = width;
        height_ = height;
    }
}

const SceneObject* UiInput::HitTest(float x, float y) {
    return TopMost(app_, width_, height_, x, y, TakesPointer);
}

// True when a field or button took the press. A press that only starts a possible scroll returns
// false, though dragView_ is set and later moves can scroll it.
bool UiInput::PointerDown(float x, float y) {
    const Receiver r = ReceiverOf(HitTest(x, y));
    const SceneObject* view = TopMost(app_, width_, height_, x, y, IsScrollView);
    dragView_ = Handle<ScrollView>(view ? view->GetComponent<ScrollView>() : nullptr);
    pointerDown_ = true;
    dragging_ = false;
    lastX_ = x, lastY_ = y, moved_ = 0;
    if (Button* b = pressed_.Get())
        b->SetPressed(false);
    pressed_.Reset();
    if (r.field && r.field->IsInteractableInHierarchy()) {
        // The press that gives the focus leaves the caret at the end; a press on the field
        // that has it puts the caret where it lands.
        const bool hadFocus = Focused() == r.field;
        SetFocus(r.field);
        if (hadFocus)
            r.field->PlaceCaretAt(x, width_, height_);
        return true;
    }
    SetFocus(nullptr);
    if (r.button && r.button->IsInteractableInHierarchy()) {
        pressed_ = Handle<Button>(r.button);
        r.button->SetPressed(true);
        return true;
    }
    return false;
}

bool UiInput::PointerUp(float x, float y) {
    pointerDown_ = false;
    dragView_.Reset();
    lastX_ = x, lastY_ = y;
    Button* pressed = pressed_.Get();
    // Cleared before Click, so no trace of this press is left while the click runs.
    pressed_.Reset();
    if (!pressed)
        return false;
    pressed->SetPressed(false);
    // The release must land on the button that was pressed; sliding off it first cancels the
    // click.
    const Receiver r = ReceiverOf(HitTest(x, y));
    if (r.button != pressed)
        return false;
    return pressed->Click();
}

namespace {
// A scroll view's rect in its canvas's units.
std::optional<UiRect> ViewRect(const ScrollView& view, int width, int height) {
    const auto r = ScreenRect(view.Object(), width, height);
    const Canvas* canvas = RootCanvasOf(view.Object());
    if (!r || !canvas)
        return std::nullopt;
    // A rect 600 pixels high at a scale factor of 2 is 300 units, the measure ScrollBy is given.
    const float s = canvas->ScaleFactor(width, height);
    return UiRect{r->x / s, r->y / s, r->w / s, r->h / s};
}
}  // namespace

bool UiInput::PointerMove(float x, float y) {
    // Taken before lastY_ is overwritten. The position is stored even without a drag, since wheel
    // events look under it.
    const float dy = y - lastY_;
    lastX_ = x, lastY_ = y;
    ScrollView* view = dragView_.Get();
    if (!pointerDown_ || !view)
        return false;
    // Sums distance without its sign, so 4 pixels up and 4 down count as 8. Past the threshold the
    // gesture is a scroll: the pressed button is let go, and PointerUp will click nothing.
    moved_ += std::abs(dy);
    if (!dragging_ && moved_ > kDragThreshold) {
        dragging_ = true;
        if (Button* b = pressed_.Get())
            b->SetPressed(false);
        pressed_.Reset();
    }
    if (!dragging_)
        return false;
    const auto rect = ViewRect(*view, width_, height_);
    const Canvas* canvas = RootCanvasOf(view->Object());
    if (!rect || !canvas)
        return false;
    // The content follows the pointer: 30 pixels up at a scale factor of 1.5 is a dy of -30 and
    // scrolls by +20 units.
    view->ScrollBy(-dy / canvas->ScaleFactor(width_, height_), *rect);
    return true;
}

bool UiInput::Wheel(float x, float y, float notches) {
    const SceneObject* hit = TopMost(app_, width_, height_, x, y, IsScrollView);
    if (!hit)
        return false;
    ScrollView* view = hit->GetComponent<ScrollView>();
    const auto rect = ViewRect(*view, width_, height_);
    if (!rect)
        return false;
    view->ScrollBy(-notches * view->wheelStep, *rect);
    return true;
}

bool UiInput::CapturedBelowFocus() {
    InputField* f = focused_.Get();
    if (!f)
        return false;
    // A capturing canvas drawn above the field's canvas takes the keys away from it.
    const auto canvases = CanvasesInDrawOrder(app_);
    const Canvas* own = RootCanvasOf(f->Object());
    // Canvases before the field's own in draw order lie beneath it and do not matter, so a
    // capturing one counts only once own has been passed.
    bool ownSeen = false;
    for (const Canvas* c : canvases) {
        if (c == own)
            ownSeen = true;
        if (ownSeen && c != own && c->capturesInput)
            return true;
    }
    return false;
}

InputField* UiInput::Focused() {
    InputField* f = focused_.Get();
    // focused_ is kept while the field is not interactable, so the focus returns when it becomes
    // interactable again.
    if (f && !f->IsInteractableInHierarchy())
        return nullptr;
    return f;
}

void UiInput::SetFocus(InputField* field) {
    // Compared before the handle changes, so focusing the same field again leaves its caret in
    // place.
    const bool already = field && focused_.Get() == field;
    focused_ = Handle<InputField>(field);
    if (field && !already)
        field->SetCaretPosition(field->Length());
    // SDL's text input belongs to its video system; without that the focus still works for
    // TypeText and PressKey.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        if (field) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
}

bool UiInput::Text(std::string_view utf8) {
    InputField* f = Focused();
    if (!f || CapturedBelowFocus())
        return false;
    f->Type(utf8);
    return true;
}

bool UiInput::Key(EditKey key) {
    InputField* f = Focused();
    if (!f || CapturedBelowFocus())
        return false;
    f->Press(key);
    return true;
}

bool UiInput::HandleEvent(const SDL_Event& e) {
    // Mouse positions come in window coordinates, which may differ from the drawn pixels.
    const auto toPixels = [&](Uint32 windowId, float& x, float& y) {
        // In a window 800 wide that is drawn at 1600 pixels, x 100 becomes 200.
        if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(w, &ww, &wh);
            if (ww > 0 && wh > 0) {
                x *= static_cast<float>(width_) / ww;
                y *= static_cast<float>(height_) / wh;
            }
        }
    };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL can also report touches as mouse events under this id. They are skipped because
            // finger events are handled below, and one tap would otherwise press twice.
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID)
                return false;
            float x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
            toPixels(e.button.windowID, x, y);
            return e.type == SDL_MOUSEBUTTONDOWN ? PointerDown(x, y) : PointerUp(x, y);
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                return false;
            float x = static_cast<float>(e.motion.x), y = static_cast<float>(e.motion.y);
            toPixels(e.motion.windowID, x, y);
            return PointerMove(x, y);
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID)
                return false;
            const float notches = static_cast<float>(
                e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
            return Wheel(lastX_, lastY_, notches);
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // SDL gives finger positions as fractions of the window, so 0.5 at a width of 1600 is
            // 800.
            const float x = e.tfinger.x * width_, y = e.tfinger.y * height_;
            if (e.type == SDL_FINGERMOTION)
                return PointerMove(x, y);
            return e.type == SDL_FINGERDOWN ? PointerDown(x, y) : PointerUp(x, y);
        }
        case SDL_TEXTINPUT:
            return Text(e.text.text);
        case SDL_KEYDOWN:
            switch (e.key.keysym.sym) {
                case SDLK_BACKSPACE:
                    return Key(EditKey::Backspace);
                case SDLK_DELETE:
                    return Key(EditKey::Delete);
                case SDLK_LEFT:
                    return Key(EditKey::Left);
                case SDLK_RIGHT:
                    return Key(EditKey::Right);
                case SDLK_HOME:
                    return Key(EditKey::Home);
                case SDLK_END:
                    return Key(EditKey::End);
                default:
                    return false;
            }
        default:
            return false;
    }
}

namespace {

// The centre of the named object on screen, or none with a log line.
bool CentreOf(std::string_view name, UiInput& input, float& x, float& y) {
    SceneObject* o = FindObject(name);
    if (!o) {
        Log::Warning("UiInput: no active object named \"" + std::string(name) + "\"");
        return false;
    }
    const auto r = ScreenRect(*o, input.WindowWidth(), input.WindowHeight());
    if (!r) {
        Log::Warning("UiInput: \"" + std::string(name) + "\" lies under no canvas");
        return false;
    }
    x = r->x + r->w / 2;
    y = r->y + r->h / 2;
    return true;
}

// Clicks the field unless it has the focus already, so that typing goes on at the caret.
bool FocusField(std::string_view name, UiInput& input) {
    float x = 0, y = 0;
    if (!CentreOf(name, input, x, y))
        return false;
    const auto focusedIsNamed = [&] {
        InputField* f = input.Focused();
        return f && f->Object().Name() == name;
    };
    // Clicking a field that has the focus would move its caret. The hit test makes sure that
    // nothing covers the field; the name is checked first, so that without a focus two null
    // pointers are not taken for a match.
    if (focusedIsNamed() && ReceiverOf(input.HitTest(x, y)).field == input.Focused())
        return true;
    input.PointerDown(x, y);
    input.PointerUp(x, y);
    // Something in front of the field may have taken the click instead.
    return focusedIsNamed();
}

}  // namespace

bool ClickObject(std::string_view name) {
    auto& input = Application::Current().Get<UiInput>();
    float x = 0, y = 0;
    if (!CentreOf(name, input, x, y))
        return false;
    input.PointerDown(x, y);
    // Reports a button click alone: clicking a field gives it the focus yet returns false.
    return input.PointerUp(x, y);
}

bool TypeText(std::string_view fieldObjectName, std::string_view utf8) {
    auto& input = Application::Current().Get<UiInput>();
    if (!FocusField(fieldObjectName, input))
        return false;
    return input.Text(utf8);
}

bool PressKey(std::string_view fieldObjectName, EditKey key) {
    auto& input = Application::Current().Get<UiInput>();
    if (!FocusField(fieldObjectName, input))
        return false;
    return input.Key(key);
}

}  // namespace engine::ui
