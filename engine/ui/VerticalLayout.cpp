#include "engine/ui/VerticalLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
float RowHeight(const SceneObject& child, const UiRect& rect) {
    return PlaceOwn(child, rect).h;
}
}  // namespace

UiRect VerticalLayout::Arrange(const SceneObject& child, const UiRect& rect,
                               const UiRect& own) const {
    float y = rect.y + paddingTop;
    for (const SceneObject* sibling : Object().Children()) {
        if (sibling == &child)
            break;
        if (!sibling->IsAlive() || !sibling->ActiveSelf())
            continue;
        y += RowHeight(*sibling, rect) + spacing;
    }
    UiRect r = own;
    r.y = y;
    if (stretchWidth) {
        r.x = rect.x + paddingLeft;
        r.w = rect.w - paddingLeft - paddingRight;
    }
    return r;
}

float VerticalLayout::ContentHeight(const UiRect& rect) const {
    float h = paddingTop + paddingBottom;
    int rows = 0;
    for (const SceneObject* child : Object().Children()) {
        if (!child->IsAlive() || !child->ActiveSelf())
            continue;
        h += RowHeight(*child, rect);
        ++rows;
    }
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
