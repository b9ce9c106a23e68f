#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponent.h"

namespace engine {

class SceneObject;

// A viewport onto content taller than itself, such as a list of rows: everything below its
// object is drawn and takes input only inside its rect, and its children are moved up by
// `scrollPosition` canvas units (0: the top of the content; at most the content's height
// beyond the viewport). The player scrolls it with the mouse wheel or by dragging; a drag
// that moves more than a few pixels is no click.
//
// Scene file: {"type": "ScrollView", "scrollPosition": 0, "wheelStep": 80}
class ScrollView : public Copyable<ScrollView, UiComponent> {
public:
    UiKind Kind() const override { return UiKind::ScrollView; }

    float scrollPosition = 0;
    float wheelStep = 80;  // canvas units per wheel notch

    // How far the content can move for a viewport of `view` (its rect in canvas units).
    float MaxScroll(const UiRect& view) const;
    // The scroll position kept inside 0 .. MaxScroll.
    float ClampedPosition(const UiRect& view) const;
    void ScrollBy(float units, const UiRect& view);
};

}  // namespace engine
