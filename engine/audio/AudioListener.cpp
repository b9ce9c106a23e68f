/*
 * Remembers the pause state and forwards it to the shared AudioDevice.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioDevice.h"

namespace engine {

void AudioListener::SetPaused(bool paused) {
    paused_ = paused;
    app_.Get<AudioDevice>().SetPaused(paused);
}

}  // namespace engine
