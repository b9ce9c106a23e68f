/*
 * Drives one AudioDevice channel and keeps its own playing flag, which Play sets even when the
 * device gives no channel. The source passes itself as the owner, so its later calls act only
 * while the channel is still its own.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/scenefile/ComponentRegistry.h"

namespace engine {

namespace {
const Registrar<AudioSource> kAudioSource("AudioSource", [](auto& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("playOnCreate", &AudioSource::playOnCreate);
});
}  // namespace

// Copies the settings but not the device, channel or playing flag, so a clone starts out stopped.
AudioSource::AudioSource(const AudioSource& other)
    : Copyable<AudioSource>(other),
      clip(other.clip),
      loop(other.loop),
      volume(other.volume),
      playOnCreate(other.playOnCreate) {}

AudioSource::~AudioSource() {
    Stop();
}

void AudioSource::OnCreate() {
    if (playOnCreate)
        Play();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::Play() {
    if (clip.empty()) {
        Log::Warning("AudioSource: no clip to play");
        return;
    }
    // Releases the old channel first; once channel_ is overwritten, that sound could no longer be
    // stopped.
    Stop();
    device_ = &Application::Current().Get<AudioDevice>();
    channel_ = device_->Play(this, clip, loop, volume);
    playing_ = true;
}

void AudioSource::Stop() {
    if (device_)
        device_->Stop(this, channel_);
    channel_ = -1;
    playing_ = false;
}

void AudioSource::SetVolume(float v) {
    volume = v;
    if (device_)
        device_->SetVolume(this, channel_, v);
}

bool AudioSource::IsPlaying() const {
    if (!playing_)
        return false;
    // Only a clip without loop on a real channel can end by itself.
    if (device_ && device_->Open() && channel_ >= 0 && !loop)
        return device_->Playing(this, channel_);
    return true;
}

}  // namespace engine
