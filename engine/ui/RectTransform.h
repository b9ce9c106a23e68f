#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A rectangle on screen: window pixels or canvas units, origin top left, y down.
struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const {
        return px >= x && py >= y && px < x + w && py < y + h;
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

// Places a UI object inside its parent's rectangle, in canvas units. All points are measured
// from the top left, y down: anchor (0, 0) is the parent's top-left corner, (1, 1) its
// bottom-right one. The anchors span a box in the parent; the rectangle is that box grown by
// `sizeDelta`, with its `pivot` point (0..1 of its own size) at the box's pivot point moved by
// `anchoredPosition`. Equal anchors give a fixed size; anchors (0, 0)-(1, 1) with sizeDelta 0
// fill the parent. An object under a canvas without a RectTransform fills its parent.
class RectTransform : public Copyable<RectTransform> {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition{0, 0};

    // This rectangle inside `parent` (both in the same units).
    UiRect Place(const UiRect& parent) const;
    // Anchors (0, 0)-(1, 1), no size change, no offset.
    void Stretch();
};

}  // namespace engine
