#pragma once

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

// Placement of a scene object relative to its parent (world placement for root objects).
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    Vec3 localPosition{};
    Quat localRotation = Quat::Identity();
    Vec3 localScale = Vec3::One();

    Vec3 WorldPosition() const;
    Quat WorldRotation() const;
    Vec3 LossyScale() const;
    void SetWorldPosition(Vec3 p);
    void SetWorldRotation(Quat q);

private:
    SceneObject& owner_;
};

}  // namespace engine
