/*
 * Answers a request to go to the background by recording its argument, logging it and returning
 * false, so callers carry on.
 */
#include "engine/platform/AndroidRuntime.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

bool AndroidRuntime::MoveTaskToBack(bool nonRoot) {
    moveTaskToBackCalls_.push_back(nonRoot);
    Log::Info(std::string("AndroidRuntime: moveTaskToBack(") + (nonRoot ? "true" : "false") +
              "): no Android runtime here; the application stays in front");
    return false;
}

}  // namespace engine
