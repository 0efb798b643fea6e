#include "desktop/AudioBridge.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace gw::desktop {
namespace {

class AudioBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.scenes().Register("S", 0, [this](Scene& s) {
            music = &s.CreateObject("Music").AddComponent<AudioSource>(
                AudioClip::Create("Theme", 2.0f), 0.8f);
            music->SetLoop(true);
            sfx = &s.CreateObject("SFX").AddComponent<AudioSource>();
        });
        engine.scenes().LoadNow("S");
    }
    // Level of the left channel of the next mixed frame.
    float Level() {
        float out[2] = {0, 0};
        mixer.Mix(out, 1);
        return out[0];
    }
    void Frame() {
        engine.Tick(1 / 60.f);
        bridge.Sync(engine);
    }

    Engine engine;
    AudioMixer mixer;  // not opened: mixed by hand
    SoundBank sounds = SoundBank::FromJson(nlohmann::json::parse(
        R"({"clips": {"Theme": {"loop": true, "layers": [{"wave": "square", "length": 1, "attack": 0}]},
                      "Click": {"layers": [{"wave": "square", "length": 0.05, "attack": 0}]}}})"));
    AudioBridge bridge{mixer, sounds};
    AudioSource* music = nullptr;
    AudioSource* sfx = nullptr;
};

TEST_F(AudioBridgeTest, FollowsPlayPauseMuteAndStop) {
    music->Play();
    Frame();
    EXPECT_EQ(mixer.voiceCount(), 1);
    EXPECT_GT(std::abs(Level()), 0.1f);

    music->Pause();
    Frame();
    EXPECT_EQ(Level(), 0);
    music->UnPause();
    music->SetMute(true);
    Frame();
    EXPECT_EQ(Level(), 0);
    EXPECT_EQ(mixer.voiceCount(), 1);  // muted, still playing: unmuting resumes at once
    music->SetMute(false);
    Frame();
    EXPECT_GT(std::abs(Level()), 0.1f);

    // Playing again restarts the one voice rather than stacking another.
    music->Play();
    Frame();
    EXPECT_EQ(mixer.voiceCount(), 1);

    music->Stop();
    Frame();
    EXPECT_EQ(mixer.voiceCount(), 0);
    EXPECT_EQ(bridge.trackedSources(), 0);
}

TEST_F(AudioBridgeTest, OneShotsOverlapAndDisabledSourcesFallSilent) {
    sfx->PlayOneShot(AudioClip::Create("Click", 0.05f));
    sfx->PlayOneShot(AudioClip::Create("Click", 0.05f), 0.5f);
    music->Play();
    Frame();
    EXPECT_EQ(mixer.voiceCount(), 3);
    // Each play is taken once, not again on the next frame.
    Frame();
    EXPECT_LE(mixer.voiceCount(), 3);

    music->gameObject().SetActive(false);
    Frame();
    for (int i = 0; i < 3000; ++i) Level();  // the clicks run out
    EXPECT_EQ(mixer.voiceCount(), 0);
}

}  // namespace
}  // namespace gw::desktop
