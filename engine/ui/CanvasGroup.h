#pragma once

#include "engine/core/Component.h"

namespace engine {

class SceneObject;

// Settings for everything at and below its object: `alpha` multiplies the alpha of every image
// and label drawn there (nested groups multiply), `interactable` false makes every button and
// input field there ignore the player, `blocksInput` false lets pointer input pass through
// everything there to what lies below.
class CanvasGroup : public Copyable<CanvasGroup> {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksInput = true;
};

// What the groups at and above an object add up to.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksInput = true;
};

// The combined state of the groups on `object` and its parents (destroyed groups ignored).
GroupState EffectiveGroup(const SceneObject& object);
// `outer` applied on top of the groups of one object.
GroupState Combine(const GroupState& outer, const SceneObject& object);

}  // namespace engine
