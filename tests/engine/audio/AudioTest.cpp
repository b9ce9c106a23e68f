#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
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

TEST_F(AudioTest, HeadlessSourcesKeepTheirStateSilentlyWithOneInformationLine) {
    Scene& scene = t.app.Scenes().OpenEmpty("Test");
    ASSERT_TRUE(BuildSceneFromJson(scene, nlohmann::json::parse(R"({"objects": [
      {"name": "Music", "components": [{"type": "AudioSource", "clip": "Audio/music.wav", "loop": true,
                                        "volume": 0.4, "playOnCreate": true}]},
      {"name": "Click", "components": [{"type": "AudioSource", "clip": "Audio/music.wav"}]}]})")));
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
    click->Play();
    EXPECT_TRUE(click->IsPlaying());
    click->Stop();
    EXPECT_FALSE(click->IsPlaying());
    HeadlessRunner(t.app).Frames(3);
    EXPECT_TRUE(music->IsPlaying());
    const auto lines = t.app.Log().Texts(LogLevel::Info);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Audio: headless run, sound is silent"), 1);
}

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

    testing_support::TestApp fresh;
    EXPECT_FALSE(fresh.app.Get<AudioListener>().Paused()) << "a new process starts unpaused";
}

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
    const std::size_t count = bytes / 2;
    const double seconds = static_cast<double>(count) / spec.freq;
    EXPECT_GT(seconds, 10);
    EXPECT_LT(seconds, 60);
    int peak = 0;
    for (std::size_t i = 0; i < count; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    EXPECT_GT(peak, 8000) << "audible";
    EXPECT_LT(peak, 32767) << "not clipped";
    // The loop point is quiet on both sides, so the repeat does not click.
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_LT(std::abs(static_cast<int>(samples[i])), 600) << "start " << i;
        EXPECT_LT(std::abs(static_cast<int>(samples[count - 1 - i])), 600) << "end " << i;
    }
    SDL_FreeWAV(data);
}

}  // namespace
