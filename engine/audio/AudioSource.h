#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

class AudioDevice;

// Plays a sound clip (a WAV file under the assets folder) from its object. Its state
// (playing or not) is kept whether or not sound reaches a device, so headless runs behave
// like windowed ones.
class AudioSource : public Copyable<AudioSource> {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    std::string clip;  // e.g. "Audio/music.wav"
    bool loop = false;
    float volume = 1;  // 0 to 1
    bool playOnCreate = false;

    void OnCreate() override;
    void OnDestroy() override;

    void Play();
    void Stop();
    void SetVolume(float v);
    // Started and not stopped (a clip without loop also stops when it has played through on a
    // device). The listener's pause does not change it.
    bool IsPlaying() const;

private:
    AudioDevice* device_ = nullptr;
    int channel_ = -1;
    bool playing_ = false;
};

}  // namespace engine
