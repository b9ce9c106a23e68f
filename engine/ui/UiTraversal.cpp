/*
 * Turns the canvases into a back-to-front stream of callbacks. For each canvas a recursive walk
 * carries the rectangle and the combined group state from parent to child. Rectangles stay in
 * canvas units on the way down and become window pixels only for the callback.
 */
#include "engine/ui/UiTraversal.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
struct Walk {
    const std::function<void(const UiNode&)>& fn;
    float scale;
    int canvasIndex;
    const Canvas& canvas;

    // `rect` in canvas units.
    void Visit(const SceneObject& o, const UiRect& rect, const GroupState& outer) const {
        // Returning here drops the whole subtree, so an active child of an inactive object is not
        // visited.
        if (!o.IsAlive() || !o.ActiveSelf())
            return;
        const GroupState group = Combine(outer, o);
        fn(UiNode{o,
                  {rect.x * scale, rect.y * scale, rect.w * scale, rect.h * scale},
                  group,
                  scale,
                  canvasIndex,
                  canvas});
        for (const SceneObject* child : o.Children()) {
            Visit(*child, PlaceInParent(*child, rect), group);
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
        // With a 1080 x 1920 window and a scale of 2, the root is 540 x 960 units, which Visit
        // multiplies back to the full window.
        walk.Visit(c.Object(), UiRect{0, 0, windowWidth / scale, windowHeight / scale}, outer);
    }
}

}  // namespace engine
