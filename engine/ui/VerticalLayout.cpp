/*
 * Places rows by a running y and measures the height that they need. Stack and ContentHeight skip
 * the same children and count spacing only between rows, which keeps the measured height in step
 * with the placed rows; a change to one belongs in the other.
 */
#include "engine/ui/VerticalLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/ui/Canvas.h"

namespace engine {

void VerticalLayout::Stack(const std::vector<SceneObject*>& children, const UiRect& rect,
                           std::vector<UiRect>& rects) const {
    float y = rect.y + paddingTop;
    // Child i owns rect i, so a skipped child still uses up its index.
    for (std::size_t i = 0; i < children.size() && i < rects.size(); ++i) {
        if (!children[i]->IsAlive() || !children[i]->ActiveSelf())
            continue;
        UiRect& r = rects[i];
        r.y = y;
        if (stretchWidth) {
            r.x = rect.x + paddingLeft;
            r.w = rect.w - paddingLeft - paddingRight;
        }
        // With paddingTop 10, spacing 8 and heights 40 and 30, the rows start 10 and 58 below the
        // rect's top.
        y += r.h + spacing;
    }
}

float VerticalLayout::ContentHeight(const UiRect& rect) const {
    float h = paddingTop + paddingBottom;
    int rows = 0;
    for (const SceneObject* child : Object().Children()) {
        if (!child->IsAlive() || !child->ActiveSelf())
            continue;
        h += PlaceOwn(*child, rect).h;
        ++rows;
    }
    // Three rows have two gaps; without rows only the padding remains.
    if (rows > 1)
        h += spacing * static_cast<float>(rows - 1);
    return h;
}

namespace {
const Registrar<VerticalLayout> kReg("VerticalLayout", [](auto& t) {
    t.Field("spacing", &VerticalLayout::spacing)
        .Field("paddingTop", &VerticalLayout::paddingTop)
        .Field("paddingBottom", &VerticalLayout::paddingBottom)
        .Field("paddingLeft", &VerticalLayout::paddingLeft)
        .Field("paddingRight", &VerticalLayout::paddingRight)
        .Field("stretchWidth", &VerticalLayout::stretchWidth)
        .Field("fitContent", &VerticalLayout::fitContent);
});
}  // namespace

}  // namespace engine
