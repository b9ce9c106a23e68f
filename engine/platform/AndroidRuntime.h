#pragma once

#include <vector>

#include "engine/core/Application.h"

namespace engine {

// The engine's bridge to the Android runtime: what the game asks of the phone's activity. This
// build runs on desktops, where there is no Android runtime; a call is logged and recorded, so
// the code paths that a phone takes can be driven (with PackagedFiles::SetPlatform) and checked.
class AndroidRuntime : public Module {
public:
    explicit AndroidRuntime(Application&) {}

    // The current activity's moveTaskToBack(nonRoot): the application's task goes to the
    // background and keeps running with its state; nothing ends. Answers whether the task
    // moved, which is never the case without an Android runtime.
    bool MoveTaskToBack(bool nonRoot);

    // The argument of every MoveTaskToBack call so far, in order.
    const std::vector<bool>& MoveTaskToBackCalls() const { return moveTaskToBackCalls_; }

private:
    std::vector<bool> moveTaskToBackCalls_;
};

}  // namespace engine
