#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Button;
class Canvas;
class CanvasGroup;
class Image;
class InputField;
class RectTransform;
class SceneObject;
class ScrollView;
class TextLabel;
class VerticalLayout;

enum class UiKind : std::uint8_t {
    Canvas,
    RectTransform,
    CanvasGroup,
    Image,
    TextLabel,
    Button,
    InputField,
    VerticalLayout,
    ScrollView,
};

// The base of the UI's components: it names its kind, so drawing and input sort an object's
// components in one pass instead of asking for each type in turn.
class UiComponent : public Component {
public:
    virtual UiKind Kind() const = 0;
};

// The live UI components of one object: the first of each single kind, and every group, image
// and label in component order.
struct UiParts {
    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
    VerticalLayout* layout = nullptr;
    ScrollView* scroll = nullptr;
    Button* button = nullptr;
    InputField* field = nullptr;
    std::vector<CanvasGroup*> groups;
    std::vector<Image*> images;
    std::vector<TextLabel*> labels;
};

UiParts PartsOf(const SceneObject& object);

}  // namespace engine
