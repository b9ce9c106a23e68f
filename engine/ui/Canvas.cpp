#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/VerticalLayout.h"

namespace engine {

float Canvas::ScaleFactor(int windowWidth, int windowHeight) const {
    const float rw = referenceResolution.x > 0 ? referenceResolution.x : 1080;
    const float rh = referenceResolution.y > 0 ? referenceResolution.y : 1920;
    const float s =
        std::min(static_cast<float>(windowWidth) / rw, static_cast<float>(windowHeight) / rh);
    return s > 0 ? s : 1.0f;
}

void Canvas::OnCreate() {
    Application::Current().Get<ui::UiInput>();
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
        if (auto* c = o->GetComponent<Canvas>())
            root = c;
    }
    return root;
}

UiRect PlaceOwn(const UiParts& parts, const UiRect& parentRect) {
    UiRect own = parts.rect ? parts.rect->Place(parentRect) : parentRect;
    if (parts.layout && parts.layout->fitContent)
        own.h = parts.layout->ContentHeight(own);
    return own;
}

UiRect PlaceOwn(const SceneObject& object, const UiRect& parentRect) {
    return PlaceOwn(PartsOf(object), parentRect);
}

std::vector<UiRect> PlaceChildren(const UiParts& parent, const std::vector<SceneObject*>& children,
                                  const std::vector<UiParts>& childParts, const UiRect& rect,
                                  bool scrolled) {
    std::vector<UiRect> out;
    out.reserve(childParts.size());
    for (const UiParts& c : childParts)
        out.push_back(PlaceOwn(c, rect));
    if (parent.layout)
        parent.layout->Stack(children, rect, out);
    if (scrolled && parent.scroll) {
        const float offset = parent.scroll->ClampedPosition(rect);
        for (auto& r : out)
            r.y -= offset;
    }
    return out;
}

std::vector<UiRect> PlaceChildren(const SceneObject& parent, const UiRect& rect, bool scrolled) {
    const auto children = parent.Children();
    std::vector<UiParts> parts;
    parts.reserve(children.size());
    for (const SceneObject* c : children)
        parts.push_back(PartsOf(*c));
    return PlaceChildren(PartsOf(parent), children, parts, rect, scrolled);
}

UiRect PlaceInParent(const SceneObject& object, const UiRect& parentRect) {
    const SceneObject* parent = object.Parent();
    if (!parent)
        return PlaceOwn(object, parentRect);
    const auto children = parent->Children();
    const auto rects = PlaceChildren(*parent, parentRect);
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i] == &object)
            return rects[i];
    }
    return PlaceOwn(object, parentRect);
}

std::optional<UiRect> ScreenRect(const SceneObject& object, int windowWidth, int windowHeight) {
    Canvas* canvas = RootCanvasOf(object);
    if (!canvas)
        return std::nullopt;
    std::vector<const SceneObject*> chain;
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
        if (Canvas* c = PartsOf(o).canvas; c && c->IsRoot())
            out.push_back(c);
    });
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
