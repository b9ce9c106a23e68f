#include "engine/ui/UiTraversal.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"

namespace engine {

UiRect Intersect(const UiRect& a, const UiRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

namespace {
struct Walk {
    const std::function<void(const UiNode&)>& fn;
    float scale;
    int canvasIndex;
    const Canvas& canvas;

    // `rect` in canvas units, `clip` in window pixels.
    void Visit(const SceneObject& o, const UiParts& parts, const UiRect& rect, const UiRect& clip,
               const GroupState& outer) const {
        if (!o.IsAlive() || !o.ActiveSelf())
            return;
        const GroupState group = Combine(outer, parts.groups);
        const UiRect pixels{rect.x * scale, rect.y * scale, rect.w * scale, rect.h * scale};
        fn(UiNode{o, parts, pixels, clip, group, scale, canvasIndex, canvas});
        // A scroll view shows what lies below it only inside itself.
        const UiRect inner = parts.scroll ? Intersect(clip, pixels) : clip;
        const auto children = o.Children();
        std::vector<UiParts> childParts;
        childParts.reserve(children.size());
        for (const SceneObject* c : children)
            childParts.push_back(PartsOf(*c));
        const auto rects = PlaceChildren(parts, children, childParts, rect, true);
        for (std::size_t i = 0; i < children.size(); ++i) {
            Visit(*children[i], childParts[i], rects[i], inner, group);
        }
    }
};
}  // namespace

void VisitUi(Application& app, int windowWidth, int windowHeight,
             const std::function<void(const UiNode&)>& fn) {
    const auto canvases = CanvasesInDrawOrder(app);
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        const Canvas& c = *canvases[i];
        const float scale = c.ScaleFactor(windowWidth, windowHeight);
        // The groups above the canvas object count too.
        GroupState outer;
        for (const SceneObject* p = c.Object().Parent(); p; p = p->Parent())
            outer = Combine(outer, *p);
        Walk walk{fn, scale, static_cast<int>(i), c};
        const UiRect window{0, 0, static_cast<float>(windowWidth),
                            static_cast<float>(windowHeight)};
        walk.Visit(c.Object(), PartsOf(c.Object()),
                   UiRect{0, 0, windowWidth / scale, windowHeight / scale}, window, outer);
    }
}

}  // namespace engine
