#pragma once

#include "engine/core/Application.h"

namespace engine {

// The listener of all the game's sound: pausing it silences every audio source at once and
// resuming lets them play on where they were. Process-wide; not paused when the process starts.
class AudioListener : public Module {
public:
    explicit AudioListener(Application& app) : app_(app) {}

    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

    // The listener of the current application.
    static AudioListener& Current() { return Application::Current().Get<AudioListener>(); }

private:
    Application& app_;
    bool paused_ = false;
};

}  // namespace engine
