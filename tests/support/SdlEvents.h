#pragma once

#include <SDL.h>

namespace testing_support {

// A left click at window pixel (x, y), queued as SDL's own events for the window loop to read.
inline void PushClick(float x, float y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(x);
        e.button.y = static_cast<int>(y);
        SDL_PushEvent(&e);
    }
}

}  // namespace testing_support
