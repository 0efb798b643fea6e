/*
 * Drives one AudioSource in a small scene and checks it from two sides: its own playing state and
 * time, and the AudioLog, which records the plays it starts. Sound advances as the engine ticks,
 * so a test starts a clip, runs a number of fixed frames and then looks at what is left playing.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

using namespace gw;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct AudioWorld {
    Engine e;
    AudioSource* sfx = nullptr;
    AudioClipRef jump = AudioClip::Create("Jump", 0.5f);
    AudioClipRef music = AudioClip::Create("BackGroudGame", 2.0f);
    AudioWorld() {
        // The scene's builder fills in sfx, so the pointer is null until LoadNow has run it. It
        // captures this, so an AudioWorld has to stay where it was constructed.
        e.scenes().Register(
            "S", 0, [this](Scene& s) { sfx = &s.CreateObject("SFX").AddComponent<AudioSource>(); });
        e.scenes().LoadNow("S");
    }
    AudioLog& log() { return e.ModuleOrCreate<AudioLog>(); }
    void Seconds(float s) {
        // Adding a half rounds to the nearest whole frame: 0.25 s is 15 frames, even if the
        // division comes out a hair under 15.
        const int frames = static_cast<int>(s / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) e.Tick(kFrame);
    }
};

}  // namespace

TEST(Audio, EveryPlayIsLoggedMutedOrNot) {
    AudioWorld w;
    w.sfx->SetVolume(0.5f);
    w.sfx->PlayOneShot(w.jump, 1.0f);
    w.sfx->SetMute(true);
    // One tick between the two jumps puts them on neighbouring frames, which the frame check below
    // relies on.
    w.e.Tick(kFrame);
    w.sfx->PlayOneShot(w.jump, 0.5f);
    w.sfx->SetClip(w.music);
    w.sfx->SetLoop(true);
    w.sfx->Play();

    const auto& plays = w.log().plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].clip, "Jump");
    EXPECT_EQ(plays[0].object, "SFX");
    EXPECT_TRUE(plays[0].oneShot);
    EXPECT_FALSE(plays[0].muted);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_TRUE(plays[1].muted);
    // The logged volume is the source's times the shot's, 0.5 * 0.5, and muting does not turn it
    // into 0.
    EXPECT_FLOAT_EQ(plays[1].volume, 0.25f);
    EXPECT_EQ(plays[1].frame, plays[0].frame + 1);
    EXPECT_FALSE(plays[2].oneShot);
    EXPECT_TRUE(plays[2].loop);
    EXPECT_EQ(w.log().Count("Jump"), 2);
    EXPECT_EQ(w.log().Last("BackGroudGame")->source, w.sfx);
    // Only the first jump could be heard: the second was muted; so is the music.
    EXPECT_EQ(w.log().CountHeard("Jump"), 1);
    EXPECT_EQ(w.log().CountHeard("BackGroudGame"), 0);
    w.sfx->SetMute(false);
    // Unmuted but at zero volume, this play still does not count as heard.
    w.sfx->PlayOneShot(w.jump, 0.0f);
    EXPECT_EQ(w.log().CountHeard("Jump"), 1);
}

TEST(Audio, ClipsEndUnlessTheyLoopAndRunInRealTime) {
    AudioWorld w;
    w.sfx->SetClip(w.jump);
    w.sfx->Play();
    w.e.time().timeScale = 0;  // a paused game does not hold its sounds
    w.Seconds(0.25f);
    EXPECT_TRUE(w.sfx->isPlaying());
    // 0.25 + 0.3 = 0.55 s, just past the clip's 0.5 s.
    w.Seconds(0.3f);
    EXPECT_FALSE(w.sfx->isPlaying());

    w.sfx->SetLoop(true);
    w.sfx->Play();
    w.Seconds(1.3f);
    EXPECT_TRUE(w.sfx->isPlaying());
    // 1.3 s is two full rounds of 0.5 s and 0.3 s into the third.
    EXPECT_NEAR(w.sfx->time(), 0.3f, 0.02f);
}

TEST(Audio, PauseResumeStopAndOneShots) {
    AudioWorld w;
    w.sfx->SetClip(w.music);
    w.sfx->Play();
    w.sfx->PlayOneShot(w.jump);
    w.Seconds(0.25f);
    w.sfx->Pause();
    EXPECT_FALSE(w.sfx->isPlaying());
    // Longer than both clips, so either would have ended here if the pause did not hold it.
    w.Seconds(5.0f);
    w.sfx->UnPause();
    EXPECT_TRUE(w.sfx->isPlaying());
    EXPECT_NEAR(w.sfx->time(), 0.25f, 0.02f);
    EXPECT_EQ(w.sfx->playingOneShots(), 1);  // held by the pause too
    w.Seconds(0.3f);
    EXPECT_EQ(w.sfx->playingOneShots(), 0);  // its 0.5 s ran out
    w.sfx->Stop();
    EXPECT_FALSE(w.sfx->isPlaying());
    EXPECT_EQ(w.sfx->time(), 0.0f);
    EXPECT_EQ(w.log().plays().size(), 2u);  // resuming is not a new play
}

TEST(Audio, DisablingStopsAndPlayOnAwakePlaysAgain) {
    AudioWorld w;
    w.sfx->SetClip(w.music);
    w.sfx->SetPlayOnAwake(true);
    w.sfx->Play();
    w.sfx->gameObject().SetActive(false);
    EXPECT_FALSE(w.sfx->isPlaying());
    w.sfx->gameObject().SetActive(true);
    EXPECT_TRUE(w.sfx->isPlaying());
    // One play from the call to Play, one from switching the object back on.
    EXPECT_EQ(w.log().Count("BackGroudGame"), 2);
}

TEST(Audio, MissingClipsAreRefused) {
    AudioWorld w;
    w.sfx->Play();
    w.sfx->PlayOneShot(nullptr);
    EXPECT_FALSE(w.sfx->isPlaying());
    EXPECT_TRUE(w.log().plays().empty());
}

TEST(Audio, LogStaysWithinItsCapacity) {
    AudioWorld w;
    w.log().SetCapacity(3);
    for (int i = 0; i < 10; ++i) w.sfx->PlayOneShot(w.jump);
    EXPECT_EQ(w.log().plays().size(), 3u);
}
