/*
 * Decides whether a button takes a click, runs its calls and picks the tint that shows its state.
 * Click and CurrentTint share one test, IsInteractableInHierarchy, so a button that looks disabled
 * also refuses clicks. The registration at the end fills the settings and bound calls from the
 * scene file.
 */
#include "engine/ui/Button.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

// onClick and pressed_ are left out on purpose: the copy starts without listeners and not pressed.
Button::Button(const Button& other)
    : Copyable<Button>(other),
      interactable(other.interactable),
      pressedTint(other.pressedTint),
      disabledTint(other.disabledTint),
      boundCalls_(other.boundCalls_) {
    target_.CopyFrom(other.target_, other.Object());
}

Image* Button::TargetImage() {
    if (Image* set = target_.Get(Object()))
        return set;
    return Object().GetComponent<Image>();
}

bool Button::IsInteractableInHierarchy() const {
    return interactable && IsActive() && EffectiveGroup(Object()).interactable;
}

bool Button::Click() {
    if (!IsInteractableInHierarchy())
        return false;
    // Copies: a call may destroy this button (a scene change, a cleared list).
    const auto bound = boundCalls_;
    // Once the first call has run, only these locals may be used, not members, so the listeners
    // still run if the button is gone.
    const Event<> listeners = onClick;
    for (const auto& call : bound)
        call();
    listeners.Invoke();
    return true;
}

Color Button::CurrentTint() const {
    // Disabled wins over pressed, so a button switched off while held down shows disabledTint at
    // once.
    if (!IsInteractableInHierarchy())
        return disabledTint;
    return pressed_ ? pressedTint : Color::White();
}

namespace {
const Registrar<Button> kReg("Button", [](auto& t) {
    t.Field("interactable", &Button::interactable)
        .Field("pressedTint", &Button::pressedTint)
        .Field("disabledTint", &Button::disabledTint)
        .Setter("targetImage",
                [](Button& b, const nlohmann::json& j, const SceneContext& ctx) {
                    b.SetTargetImage(ctx.ResolveComponent<Image>(j));
                })
        .Setter("onClick", [](Button& b, const nlohmann::json& j, const SceneContext& ctx) {
            const auto add = [&](const nlohmann::json& binding) {
                // A binding that does not resolve is skipped; the others are still added.
                if (auto call = ctx.ResolveMethodCall(binding))
                    b.AddBoundCall(std::move(call));
            };
            // A single call may be written as a bare object instead of a list of one.
            if (j.is_array()) {
                for (const auto& binding : j)
                    add(binding);
            } else if (j.is_object()) {
                add(j);
            } else {
                Log::Error("Button: \"onClick\" must be a list of calls on " + b.Object().Path());
            }
        });
});
}  // namespace

}  // namespace engine
