/*
 * Works out how far content can scroll from the placed rectangles of the children, and keeps the
 * position within that range.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/ui/Canvas.h"

namespace engine {

float ScrollView::MaxScroll(const UiRect& view) const {
    // Starting at the top of the view makes an empty list give a range of 0.
    float bottom = view.y;
    const auto children = Object().Children();
    const auto rects = PlaceChildren(Object(), view, false);
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!children[i]->IsAlive() || !children[i]->ActiveSelf())
            continue;
        bottom = std::max(bottom, rects[i].y + rects[i].h);
    }
    // A view 300 high at y 0 whose lowest child ends at 500 can scroll by 200.
    return std::max(0.0f, bottom - (view.y + view.h));
}

float ScrollView::ClampedPosition(const UiRect& view) const {
    return std::clamp(scrollPosition, 0.0f, MaxScroll(view));
}

void ScrollView::ScrollBy(float units, const UiRect& view) {
    // Starts from the clamped position so that a stale value does not swallow the movement: with
    // 500 stored and a maximum of 200, scrolling by -80 gives 120.
    scrollPosition = std::clamp(ClampedPosition(view) + units, 0.0f, MaxScroll(view));
}

namespace {
const Registrar<ScrollView> kReg("ScrollView", [](auto& t) {
    t.Field("scrollPosition", &ScrollView::scrollPosition)
        .Field("wheelStep", &ScrollView::wheelStep);
});
}  // namespace

}  // namespace engine
