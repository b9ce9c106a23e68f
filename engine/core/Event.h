#pragma once

#include <functional>
#include <vector>

namespace engine {

// A list of listeners called in the order they were added.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        // A copy: listeners may add listeners while they run.
        const auto listeners = listeners_;
        for (const auto& l : listeners)
            l(args...);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace engine
