/*
 * Each new collider requests the physics world, which finds it by scanning active objects.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Application.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void BoxCollider::OnCreate() {
    Application::Current().Get<PhysicsWorld>();
}

}  // namespace engine
