/*
 * Works out how large canvas units are, where a UI object lands in the window and in which order
 * canvases are drawn. ScreenRect combines the helpers: it finds the outermost canvas, takes its
 * scale, and places each object down the hierarchy inside its parent's rectangle.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/scenefile/ComponentRegistry.h"

namespace engine {

// For the default reference a 540 x 1200 window gives min(0.5, 0.625) = 0.5, so the canvas
// measures 1080 x 2400 units.
float Canvas::ScaleFactor(int windowWidth, int windowHeight) const {
    const float rw = referenceResolution.x > 0 ? referenceResolution.x : 1080;
    const float rh = referenceResolution.y > 0 ? referenceResolution.y : 1920;
    const float s =
        std::min(static_cast<float>(windowWidth) / rw, static_cast<float>(windowHeight) / rh);
    // A window without area would give 0, and ScreenRect divides by this value.
    return s > 0 ? s : 1.0f;
}

bool Canvas::IsRoot() const {
    for (SceneObject* p = Object().Parent(); p; p = p->Parent()) {
        if (p->GetComponent<Canvas>())
            return false;
    }
    return true;
}

Canvas* RootCanvasOf(const SceneObject& object) {
    Canvas* root = nullptr;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        // Keeps overwriting on the way up, so the outermost canvas wins.
        if (auto* c = o->GetComponent<Canvas>())
            root = c;
    }
    return root;
}

UiRect PlaceInParent(const SceneObject& object, const UiRect& parentRect) {
    const auto* rt = object.GetComponent<RectTransform>();
    return rt ? rt->Place(parentRect) : parentRect;
}

std::optional<UiRect> ScreenRect(const SceneObject& object, int windowWidth, int windowHeight) {
    Canvas* canvas = RootCanvasOf(object);
    if (!canvas)
        return std::nullopt;
    std::vector<const SceneObject*> chain;
    // Collected from the object upwards and walked in reverse below, because a rectangle needs its
    // parent's first. The canvas object itself is left out, so its own rectangle is the whole
    // window.
    for (const SceneObject* o = &object; o != &canvas->Object(); o = o->Parent())
        chain.push_back(o);
    const float scale = canvas->ScaleFactor(windowWidth, windowHeight);
    UiRect r{0, 0, windowWidth / scale, windowHeight / scale};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        r = PlaceInParent(**it, r);
    return UiRect{r.x * scale, r.y * scale, r.w * scale, r.h * scale};
}

std::vector<Canvas*> CanvasesInDrawOrder(Application& app) {
    std::vector<Canvas*> out;
    app.Scenes().VisitActive([&](const SceneObject& o) {
        for (Canvas* c : o.GetComponents<Canvas>()) {
            if (c->IsRoot())
                out.push_back(c);
        }
    });
    // The sort must be stable: canvases of equal sortOrder keep the hierarchy order they were
    // visited in.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

namespace {
const Registrar<Canvas> kReg("Canvas", [](auto& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("sortOrder", &Canvas::sortOrder)
        .Field("capturesInput", &Canvas::capturesInput);
});
}  // namespace

}  // namespace engine
