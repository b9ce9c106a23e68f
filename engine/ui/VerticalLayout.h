#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponent.h"

namespace engine {

class SceneObject;

// Stacks the active children of its object from the top down, in hierarchy order, so rows
// cloned under it line up one below the other. Each child keeps its own height (its
// RectTransform's); with `stretchWidth` it spans the width inside the padding, else it keeps
// its own horizontal placement. With `fitContent` the object's own rect grows or shrinks to
// hold its rows (keeping its top edge), which a ScrollView above it scrolls through.
//
// Scene file: {"type": "VerticalLayout", "spacing": 8, "paddingTop": 0, "paddingBottom": 0,
//   "paddingLeft": 0, "paddingRight": 0, "stretchWidth": true, "fitContent": true}
class VerticalLayout : public Copyable<VerticalLayout, UiComponent> {
public:
    UiKind Kind() const override { return UiKind::VerticalLayout; }

    float spacing = 0;
    float paddingTop = 0;
    float paddingBottom = 0;
    float paddingLeft = 0;
    float paddingRight = 0;
    bool stretchWidth = true;
    bool fitContent = false;

    // Moves the rects of `children` (this object's, each as it would be on its own) into
    // their rows inside `rect`, this object's rect; inactive children take no room.
    void Stack(const std::vector<SceneObject*>& children, const UiRect& rect,
               std::vector<UiRect>& rects) const;
    // The height of padding, rows and spacing.
    float ContentHeight(const UiRect& rect) const;
};

}  // namespace engine
