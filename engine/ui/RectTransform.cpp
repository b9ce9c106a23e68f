/*
 * Computes a UI rectangle from its parent's and registers the layout fields for scene files.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scenefile/ComponentRegistry.h"

namespace engine {

UiRect RectTransform::Place(const UiRect& parent) const {
    const float x0 = parent.x + anchorMin.x * parent.w;
    const float x1 = parent.x + anchorMax.x * parent.w;
    const float y0 = parent.y + anchorMin.y * parent.h;
    const float y1 = parent.y + anchorMax.y * parent.h;
    const float w = (x1 - x0) + sizeDelta.x;
    const float h = (y1 - y0) + sizeDelta.y;
    // With a parent of 800 x 600 at the origin, anchors 0.5, pivot 0, size 100 x 50 and offset
    // (10, 20), the pivot point is (410, 320), which is also the top-left corner.
    const float px = x0 + (x1 - x0) * pivot.x + anchoredPosition.x;
    const float py = y0 + (y1 - y0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

void RectTransform::Stretch() {
    // The pivot is kept: with no size change or offset it cancels out in Place.
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

namespace {
const Registrar<RectTransform> kReg("RectTransform", [](auto& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition);
});
}  // namespace

}  // namespace engine
