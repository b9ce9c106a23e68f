#include "engine/ui/UiInput.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTraversal.h"

namespace engine::ui {

namespace {

bool TakesPointer(const SceneObject& o) {
    if (o.GetComponent<Button>() || o.GetComponent<InputField>())
        return true;
    for (const Image* i : o.GetComponents<Image>()) {
        if (i->hitTarget)
            return true;
    }
    for (const TextLabel* l : o.GetComponents<TextLabel>()) {
        if (l->hitTarget)
            return true;
    }
    return false;
}

// The nearest handler of either kind: a field inside a button's object takes input itself.
struct Receiver {
    Button* button = nullptr;
    InputField* field = nullptr;
};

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

void UiInput::SetWindowSize(int width, int height) {
    if (width > 0 && height > 0) {
        width_ = width;
        height_ = height;
    }
}

const SceneObject* UiInput::HitTest(float x, float y) {
    const SceneObject* top = nullptr;
    int firstCanvas = 0;  // canvases below a capturing one take nothing
    VisitUi(app_, width_, height_, [&](const UiNode& n) {
        if (n.canvas.capturesInput && &n.object == &n.canvas.Object()) {
            firstCanvas = n.canvasIndex;
            top = nullptr;
        }
        if (n.canvasIndex < firstCanvas || !n.group.blocksInput)
            return;
        if (!n.rect.Contains(x, y) || !TakesPointer(n.object))
            return;
        top = &n.object;
    });
    return top;
}

bool UiInput::PointerDown(float x, float y) {
    const Receiver r = ReceiverOf(HitTest(x, y));
    if (Button* b = pressed_.Get())
        b->SetPressed(false);
    pressed_.Reset();
    if (r.field && r.field->IsInteractableInHierarchy()) {
        SetFocus(r.field);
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
    Button* pressed = pressed_.Get();
    pressed_.Reset();
    if (!pressed)
        return false;
    pressed->SetPressed(false);
    const Receiver r = ReceiverOf(HitTest(x, y));
    if (r.button != pressed)
        return false;
    return pressed->Click();
}

bool UiInput::CapturedBelowFocus() {
    InputField* f = focused_.Get();
    if (!f)
        return false;
    // A capturing canvas drawn above the field's canvas takes the keys away from it.
    const auto canvases = CanvasesInDrawOrder(app_);
    const Canvas* own = RootCanvasOf(f->Object());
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
    if (f && !f->IsInteractableInHierarchy())
        return nullptr;
    return f;
}

void UiInput::SetFocus(InputField* field) {
    const bool already = field && focused_.Get() == field;
    focused_ = Handle<InputField>(field);
    if (field && !already)
        field->SetCaretPosition(field->Length());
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
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID)
                return false;
            float x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
            toPixels(e.button.windowID, x, y);
            return e.type == SDL_MOUSEBUTTONDOWN ? PointerDown(x, y) : PointerUp(x, y);
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            const float x = e.tfinger.x * width_, y = e.tfinger.y * height_;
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

bool FocusField(std::string_view name, UiInput& input) {
    float x = 0, y = 0;
    if (!CentreOf(name, input, x, y))
        return false;
    input.PointerDown(x, y);
    input.PointerUp(x, y);
    InputField* f = input.Focused();
    return f && f->Object().Name() == name;
}

}  // namespace

bool ClickObject(std::string_view name) {
    auto& input = Application::Current().Get<UiInput>();
    float x = 0, y = 0;
    if (!CentreOf(name, input, x, y))
        return false;
    input.PointerDown(x, y);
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
