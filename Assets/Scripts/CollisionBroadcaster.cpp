/*
 * Registers the component and hands each starting touch to the assigned event, if any.
 */
#include "CollisionBroadcaster.h"

#include "engine/scenefile/ComponentRegistry.h"

namespace {
const engine::Registrar<CollisionBroadcaster> kRegistered("CollisionBroadcaster");
}

void CollisionBroadcaster::OnTouchStarted(const engine::Touch& touch) {
    if (onCollision)
        onCollision->Invoke(touch);
}
