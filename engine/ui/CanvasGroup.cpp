/*
 * Folds the CanvasGroup settings on an object and its ancestors into one GroupState. Combine adds
 * one object's groups to a state, and EffectiveGroup repeats that up to the root.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/scenefile/ComponentRegistry.h"

namespace engine {

GroupState Combine(const GroupState& outer, const SceneObject& object) {
    GroupState s = outer;
    for (const CanvasGroup* g : object.GetComponents<CanvasGroup>()) {
        // Alphas multiply, so 0.5 inside 0.5 gives 0.25; a value above 1 counts as 1 and cannot
        // brighten.
        s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        s.interactable = s.interactable && g->interactable;
        s.blocksInput = s.blocksInput && g->blocksInput;
    }
    return s;
}

GroupState EffectiveGroup(const SceneObject& object) {
    GroupState s;
    // Walking from the inside out is fine, since neither products nor logical ands depend on the
    // order.
    for (const SceneObject* o = &object; o; o = o->Parent())
        s = Combine(s, *o);
    return s;
}

namespace {
const Registrar<CanvasGroup> kReg("CanvasGroup", [](auto& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksInput", &CanvasGroup::blocksInput);
});
}  // namespace

}  // namespace engine
