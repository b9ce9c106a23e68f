/*
 * Checks that audio sources and the listener keep correct state without a sound device, and that
 * the music file loops cleanly. The first tests use a headless app, so they look at state and log
 * lines rather than at sound. The last one needs no app: it reads the WAV file through SDL and
 * measures its samples.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/scenefile/SceneFile.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

struct AudioTest : ::testing::Test {
    testing_support::TestApp t;
};

// Builds two sources from JSON, one that plays on create and one that does not, and follows their
// state with no sound behind it.
TEST_F(AudioTest, HeadlessSourcesKeepTheirStateSilentlyWithOneInformationLine) {
    Scene& scene = t.app.Scenes().OpenEmpty("Test");
    ASSERT_TRUE(BuildSceneFromJson(scene, nlohmann::json::parse(R"({"objects": [
      {"name": "Music", "components": [{"type": "AudioSource", "clip": "Audio/music.wav", "loop": true,
                                        "volume": 0.4, "playOnCreate": true}]},
      {"name": "Click", "components": [{"type": "AudioSource", "clip": "Audio/music.wav"}]}]})")));
    // The test runs the create step itself, so playOnCreate has taken effect before any frame has
    // run.
    for (SceneObject* root : scene.Roots())
        root->RunCreateRecursive();
    AudioSource* music = scene.Find("Music")->GetComponent<AudioSource>();
    AudioSource* click = scene.Find("Click")->GetComponent<AudioSource>();
    ASSERT_TRUE(music && click);
    EXPECT_EQ(music->clip, "Audio/music.wav");
    EXPECT_TRUE(music->loop);
    EXPECT_FLOAT_EQ(music->volume, 0.4f);
    EXPECT_TRUE(music->IsPlaying()) << "play on create";
    EXPECT_FALSE(click->IsPlaying());
    click->Play();
    // Playing a source that already plays is allowed, and a single Stop still ends it.
    click->Play();
    EXPECT_TRUE(click->IsPlaying());
    click->Stop();
    EXPECT_FALSE(click->IsPlaying());
    HeadlessRunner(t.app).Frames(3);
    EXPECT_TRUE(music->IsPlaying());
    const auto lines = t.app.Log().Texts(LogLevel::Info);
    // Several plays on two sources must log the notice just once, or a headless run would fill its
    // log.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Audio: headless run, sound is silent"), 1);
}

// Pausing belongs to the listener, not to the sources: a source still reports that it plays, and
// the pause carries over into the next scene.
TEST_F(AudioTest, TheListenersPauseIsProcessWideAndLeavesSourcesPlaying) {
    SceneObject& o = t.app.Scenes().OpenEmpty("Test").CreateObject("Music");
    AudioSource& source = o.AddComponent<AudioSource>();
    source.clip = "Audio/music.wav";
    source.loop = true;
    source.Play();
    AudioListener& listener = AudioListener::Current();
    EXPECT_FALSE(listener.Paused()) << "not paused when the process starts";
    listener.SetPaused(true);
    EXPECT_TRUE(t.app.Get<AudioListener>().Paused());
    EXPECT_TRUE(source.IsPlaying()) << "paused, not stopped";
    t.app.Scenes().OpenEmpty("Next");
    EXPECT_TRUE(AudioListener::Current().Paused()) << "outlives the scene";
    listener.SetPaused(false);
    EXPECT_FALSE(listener.Paused());

    // A second app stands in for a new process and must have a listener state of its own.
    testing_support::TestApp fresh;
    EXPECT_FALSE(fresh.app.Get<AudioListener>().Paused()) << "a new process starts unpaused";
}

// The original is playing when it is cloned, so a copy that took over the playback state would be
// caught.
TEST_F(AudioTest, ClonedSourcesCopyTheirSettingsButNotThePlayback) {
    SceneObject& o = t.app.Scenes().OpenEmpty("Test").CreateObject("Music");
    AudioSource& source = o.AddComponent<AudioSource>();
    source.clip = "Audio/music.wav";
    source.volume = 0.3f;
    source.Play();
    SceneObject& copy = Clone(o, nullptr);
    AudioSource* copied = copy.GetComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->clip, "Audio/music.wav");
    EXPECT_FLOAT_EQ(copied->volume, 0.3f);
    EXPECT_FALSE(copied->IsPlaying());
}

// Expects mono 16-bit little-endian samples at 22050 Hz, between 10 and 60 seconds long. The
// bounds on loudness are loose, so the tune can change without breaking the test.
TEST(Music, TheGeneratedTuneIsLoopable16BitPcm) {
    const std::string path = std::string(CINECUBE_ASSETS_DIR) + "/Audio/music.wav";
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    ASSERT_NE(SDL_LoadWAV(path.c_str(), &spec, &data, &bytes), nullptr) << SDL_GetError();
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    EXPECT_EQ(spec.channels, 1);
    EXPECT_EQ(spec.freq, 22050);
    const auto* samples = reinterpret_cast<const Sint16*>(data);
    // Two bytes a sample, and with one channel a sample is also a frame, so the count divided by
    // the rate gives seconds.
    const std::size_t count = bytes / 2;
    const double seconds = static_cast<double>(count) / spec.freq;
    EXPECT_GT(seconds, 10);
    EXPECT_LT(seconds, 60);
    int peak = 0;
    // The samples are widened to int first, because the absolute value of -32768 does not fit in
    // 16 bits.
    for (std::size_t i = 0; i < count; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    EXPECT_GT(peak, 8000) << "audible";
    EXPECT_LT(peak, 32767) << "not clipped";
    // The tune goes on through the loop point: the join is no sharper than any step inside
    // the clip (no click), and the last and first 50 ms are not a fade to silence (no gap).
    int largestStep = 0;
    // Starts at 1 since each step looks back one sample; the step from the last sample to the
    // first is the loop's join, compared below.
    for (std::size_t i = 1; i < count; ++i)
        largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
    EXPECT_LE(std::abs(samples[0] - samples[count - 1]), largestStep);
    // Root mean square, the average loudness of `n` samples. The range must lie within the clip
    // and `n` must not be zero.
    const auto rms = [&](std::size_t from, std::size_t n) {
        double sum = 0;
        for (std::size_t i = from; i < from + n; ++i)
            sum += static_cast<double>(samples[i]) * samples[i];
        return std::sqrt(sum / static_cast<double>(n));
    };
    // A twentieth of a second: 22050 / 20 gives 1102 samples.
    const std::size_t window = static_cast<std::size_t>(spec.freq) / 20;
    // Each end must have more than a tenth of the whole clip's loudness, a measure that holds
    // however loud the tune is.
    EXPECT_GT(rms(count - window, window), 0.1 * rms(0, count)) << "the end";
    EXPECT_GT(rms(0, window), 0.1 * rms(0, count)) << "the start";
    // SDL allocated the buffer, so it is given back to SDL, after the last use of `samples`, which
    // points into it.
    SDL_FreeWAV(data);
}

}  // namespace
