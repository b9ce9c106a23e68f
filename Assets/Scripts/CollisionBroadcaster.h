#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

// Passes every touch that starts on its object to a listener. It never makes the event: whoever
// adds the component creates one and assigns it; until then touches are ignored.
class CollisionBroadcaster : public engine::Component {
public:
    std::shared_ptr<engine::Event<const engine::Touch&>> onCollision;

    void OnTouchStarted(const engine::Touch& touch) override;
};
