#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/SubtreeLink.h"
#include "engine/ui/UiComponent.h"

namespace engine {

// A clickable UI object. A click is a pointer pressed and released on it (see UiInput); it
// runs the calls bound in the scene file, then the listeners of `onClick`, unless the button
// is not interactable or lies under a CanvasGroup that is not.
//
// Scene file: {"type": "Button", "interactable": true, "targetImage": "Path/To/Image",
//   "onClick": [{"target": "Path", "component": "TypeName", "method": "Name"}],
//   "pressedTint": [r, g, b, a], "disabledTint": [r, g, b, a]}
class Button : public Copyable<Button, UiComponent> {
public:
    UiKind Kind() const override { return UiKind::Button; }

    Button() = default;
    // A copy keeps the settings and the calls bound in the scene file, not listeners added by
    // code; its target image is the copy's own when the original's lay inside the original.
    Button(const Button& other);

    bool interactable = true;
    // Multiplied into the target image's colour while pressed / while it takes no clicks;
    // the disabled tint also fades the button's captions, so a disabled button looks it.
    // A disabledTint of white switches that look off.
    Color pressedTint = {0.8f, 0.8f, 0.8f, 1};
    Color disabledTint = {0.55f, 0.55f, 0.55f, 0.6f};
    Event<> onClick;

    // The image that shows the button (its background): the one set, else the image on the
    // button's own object; null when there is none.
    Image* TargetImage();
    void SetTargetImage(Image* image) { target_.Set(image); }

    // Its own switch and every group above it allow clicks.
    bool IsInteractableInHierarchy() const;
    // Runs the click if the button takes it; answers whether it did. UiInput calls this.
    bool Click();
    // Adds a call bound by name (the scene file's "onClick" entries).
    void AddBoundCall(std::function<void()> call) { boundCalls_.push_back(std::move(call)); }

    // The tint the target image is drawn with now.
    Color CurrentTint() const;
    void SetPressed(bool pressed) { pressed_ = pressed; }

private:
    ui::LinkedHandle<Image> target_;
    std::vector<std::function<void()>> boundCalls_;
    bool pressed_ = false;
};

}  // namespace engine
