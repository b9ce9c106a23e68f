#pragma once

#include <vector>

namespace engine {

class SceneObject;
class TextLabel;

// The first text label on `object` or below it, in hierarchy order, skipping inactive objects
// (and `object` itself when it is inactive); null when there is none.
TextLabel* FirstTextLabel(const SceneObject& object);
TextLabel* FirstTextLabel(const SceneObject* object);
// The text labels of the active objects at and below `object`, in hierarchy order.
std::vector<TextLabel*> TextLabels(const SceneObject& object);

}  // namespace engine
