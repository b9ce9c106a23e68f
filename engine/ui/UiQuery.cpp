/*
 * Finds text labels with a component search through the object's subtree; the single-label lookups
 * take the front of the list that the plural one builds.
 */
#include "engine/ui/UiQuery.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/TextLabel.h"

namespace engine {

TextLabel* FirstTextLabel(const SceneObject& object) {
    const auto all = TextLabels(object);
    return all.empty() ? nullptr : all.front();
}

TextLabel* FirstTextLabel(const SceneObject* object) {
    return object ? FirstTextLabel(*object) : nullptr;
}

std::vector<TextLabel*> TextLabels(const SceneObject& object) {
    return object.GetComponentsInChildren<TextLabel>(false);
}

}  // namespace engine
