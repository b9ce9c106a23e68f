#pragma once

#include <tuple>
#include <type_traits>

#include "engine/ads/AdTypes.h"
#include "engine/core/LiveObject.h"
#include "engine/core/MainThreadQueue.h"

namespace engine::ads {

// Raises `event` of `owner` from the main-thread queue after `delay` unscaled seconds, with
// copies of the payload, unless the owner has gone by then.
template <class... A>
void Deliver(MainThreadQueue& queue, double delay, LiveObject& owner, const AdEvent<A...>& event,
             std::remove_cvref_t<A>... payload) {
    queue.PostDelayed(delay, [alive = Handle<LiveObject>(owner), &event,
                              values = std::make_tuple(std::move(payload)...)] {
        if (!alive)
            return;
        std::apply([&](const auto&... v) { event.Raise(v...); }, values);
    });
}

}  // namespace engine::ads
