#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"

struct Mix_Chunk;

namespace engine {

// The sound output of the process (SDL_mixer), opened on first use. Headless runs and
// machines without a sound device have none: one information line says so, and every
// playback call is then accepted silently, so the game's state stays the same either way.
class AudioDevice : public Module {
public:
    explicit AudioDevice(Application& app);
    ~AudioDevice() override;

    bool Open() const { return open_; }
    // Starts `clip` (a path under the assets folder) and answers its channel; -1 when it does
    // not play (no device: silently; a clip that cannot be read: with an error line).
    // `owner` marks the channel as its own until another playback takes it over, so a source
    // never stops or changes a channel that has passed on to another source.
    int Play(const void* owner, const std::string& clip, bool loop, float volume);
    void Stop(const void* owner, int channel);
    void SetVolume(const void* owner, int channel, float volume);
    bool Playing(const void* owner, int channel) const;
    // The listener's pause, applied to every channel, also to channels started while paused.
    void SetPaused(bool paused);

private:
    Mix_Chunk* Load(const std::string& clip);
    Application& app_;
    bool open_ = false;
    bool paused_ = false;
    bool Owns(const void* owner, int channel) const;
    std::map<std::string, Mix_Chunk*> clips_;
    std::vector<const void*> owners_;
};

}  // namespace engine
