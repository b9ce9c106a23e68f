/*
 * Sorts one object's components by kind in a single pass. PartsOf walks them in order, passes over
 * those that are not alive or not part of the UI, and files the rest by Kind: First fills the
 * slots that hold one component, and the vectors gather the others. The pointers in the result are
 * borrowed from the object.
 */
#include "engine/ui/UiComponent.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/VerticalLayout.h"

namespace engine {

namespace {
template <class T>
void First(T*& slot, UiComponent* c) {
    // A filled slot is left alone, so the earliest component wins. The cast is unchecked, so a
    // class must return the Kind that belongs to its own type.
    if (!slot)
        slot = static_cast<T*>(c);
}
}  // namespace

UiParts PartsOf(const SceneObject& object) {
    UiParts p;
    for (const auto& owned : object.AllComponents()) {
        if (!owned->IsAlive())
            continue;
        auto* c = dynamic_cast<UiComponent*>(owned.get());
        if (!c)
            continue;
        switch (c->Kind()) {
            case UiKind::Canvas:
                First(p.canvas, c);
                break;
            case UiKind::RectTransform:
                First(p.rect, c);
                break;
            case UiKind::VerticalLayout:
                First(p.layout, c);
                break;
            case UiKind::ScrollView:
                First(p.scroll, c);
                break;
            case UiKind::Button:
                First(p.button, c);
                break;
            case UiKind::InputField:
                First(p.field, c);
                break;
            case UiKind::CanvasGroup:
                p.groups.push_back(static_cast<CanvasGroup*>(c));
                break;
            case UiKind::Image:
                p.images.push_back(static_cast<Image*>(c));
                break;
            case UiKind::TextLabel:
                p.labels.push_back(static_cast<TextLabel*>(c));
                break;
        }
    }
    return p;
}

}  // namespace engine
