#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Application;
class SceneObject;

// A root of UI. Its objects are laid out in canvas units on a portrait reference screen
// (1080 x 1920 by default) that is scaled to the window by one factor, the smaller of
// width / reference width and height / reference height, so the whole reference screen is
// always visible; the window's extra length on the other axis widens the canvas. Canvases
// draw and take input by `sortOrder` (higher on top), then in hierarchy order. A canvas
// inside another one is a plain container of its parent canvas.
//
// `capturesInput`: while such a canvas is active, pointer input reaches only it and the
// canvases above it, and key and text input reach no field below it (adverts, modal dialogs).
class Canvas : public Copyable<Canvas> {
public:
    Vec2 referenceResolution{1080, 1920};
    int sortOrder = 0;
    bool capturesInput = false;

    // Window pixels per canvas unit for a window of this size.
    float ScaleFactor(int windowWidth, int windowHeight) const;
    // True when no canvas lies above this one in the hierarchy.
    bool IsRoot() const;
};

// The root canvas that `object` lies under (or is), or null.
Canvas* RootCanvasOf(const SceneObject& object);

// The rectangle of a UI object in window pixels, origin top left; none when it lies under no
// canvas.
std::optional<UiRect> ScreenRect(const SceneObject& object, int windowWidth, int windowHeight);

// The rectangle of `object` in canvas units, given its parent's rectangle.
UiRect PlaceInParent(const SceneObject& object, const UiRect& parentRect);

// Every active root canvas of the running scenes (the active scene, then objects kept across
// loads), in drawing order: by sort order, then in hierarchy order.
std::vector<Canvas*> CanvasesInDrawOrder(Application& app);

}  // namespace engine
