/*
 * Plays clips on mixer channels and remembers for each channel which owner started it last. Play
 * records the owner, and the later calls for a channel check it through Owns, so an old channel
 * number does nothing once another owner has the channel. Without an open device playback calls do
 * nothing, but the paused flag is still kept. Chunks are cached by clip name until the device
 * goes.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kChannels = 16;
// Clamps before scaling to the mixer's range of 0 to 128: 0.5 gives 64 and 1.7 gives 128.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

AudioDevice::AudioDevice(Application& app) : app_(app) {
    if (app_.Options().headless) {
        Log::Info("Audio: headless run, sound is silent");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("Audio: no sound device (") + SDL_GetError() + "), sound is silent");
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) != 0) {
        Log::Info(std::string("Audio: no sound device (") + Mix_GetError() + "), sound is silent");
        // Undone here because open_ stays false, so the destructor skips its own cleanup.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    owners_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kChannels)), nullptr);
    open_ = true;
}

AudioDevice::~AudioDevice() {
    if (!open_)
        return;
    // Channels stop before the chunks go, since playback reads the chunks' samples.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : clips_) {
        if (chunk)
            Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* AudioDevice::Load(const std::string& clip) {
    auto it = clips_.find(clip);
    if (it != clips_.end())
        return it->second;
    const auto path = app_.Options().assetsRoot / clip;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk)
        Log::Error("Audio: cannot read the clip " + path.string() + ": " + Mix_GetError());
    clips_[clip] = chunk;  // a clip that failed is not tried again every time
    return chunk;
}

bool AudioDevice::Owns(const void* owner, int channel) const {
    return open_ && channel >= 0 && static_cast<std::size_t>(channel) < owners_.size() &&
           owners_[channel] == owner;
}

int AudioDevice::Play(const void* owner, const std::string& clip, bool loop, float volume) {
    if (!open_)
        return -1;
    Mix_Chunk* chunk = Load(clip);
    if (!chunk)
        return -1;
    // Channel -1 asks for any free one; a loop count of -1 repeats endlessly and 0 plays once.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        Log::Warning(std::string("Audio: no free channel for ") + clip + ": " + Mix_GetError());
        return -1;
    }
    if (static_cast<std::size_t>(channel) >= owners_.size())
        owners_.resize(channel + 1, nullptr);
    owners_[channel] = owner;
    Mix_Volume(channel, MixVolume(volume));
    // An earlier pause of all channels does not hold for a sound started later, so this one is
    // paused by itself.
    if (paused_)
        Mix_Pause(channel);
    return channel;
}

void AudioDevice::Stop(const void* owner, int channel) {
    if (!Owns(owner, channel))
        return;
    Mix_HaltChannel(channel);
    owners_[channel] = nullptr;
}

void AudioDevice::SetVolume(const void* owner, int channel, float volume) {
    if (Owns(owner, channel))
        Mix_Volume(channel, MixVolume(volume));
}

bool AudioDevice::Playing(const void* owner, int channel) const {
    // The mixer counts a paused channel as playing, so a pause does not look like the clip's end.
    return Owns(owner, channel) && Mix_Playing(channel);
}

void AudioDevice::SetPaused(bool paused) {
    paused_ = paused;
    if (!open_)
        return;
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

}  // namespace engine
