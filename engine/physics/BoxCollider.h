#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsMaterial.h"

namespace engine {

// A box of 1 unit on each side, centred on its object and following its world scale, so a
// scaled cube collides at the size it is drawn. Without a RigidBody on the same object the box
// is static (it never moves by physics, but follows its object when code moves it).
class BoxCollider : public Copyable<BoxCollider> {
public:
    // Null: the default material (no bounce, friction 0.6, average combine).
    std::shared_ptr<PhysicsMaterial> material;

    void OnCreate() override;
    const PhysicsMaterial& MaterialOrDefault() const {
        return material ? *material : PhysicsMaterial::Default();
    }
};

}  // namespace engine
