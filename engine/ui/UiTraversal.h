#pragma once

#include <functional>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Application;
class Canvas;
class SceneObject;

// One UI object as drawing and hit testing see it.
struct UiNode {
    const SceneObject& object;
    UiRect rect;       // window pixels
    GroupState group;  // the groups at and above it
    float scale;       // window pixels per canvas unit
    int canvasIndex;   // position of its root canvas in drawing order
    const Canvas& canvas;
};

// Visits every active object under every active root canvas, back to front: canvases by sort
// order then hierarchy order, objects depth first in hierarchy order.
void VisitUi(Application& app, int windowWidth, int windowHeight,
             const std::function<void(const UiNode&)>& fn);

}  // namespace engine
