// The audio hub: the stored settings mute its sources at start, the random variants come from the
// fixed first clips of each list, and the bursts play four sounds 0.3 s apart.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "audio/AudioManagers.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {

// Runs the audio hub in a small engine of its own and judges it by the log of plays, which keeps
// each sound's clip name, time, volume and muted flag. Build stores the settings, creates the hub
// with its two sources and numbered clips, and ticks once so that Start applies the settings.
// Tests then call the hub directly. Bursts are sequences that move on only while the engine ticks,
// so those tests run 90 steps of 1/60 s before they read the log.
constexpr float kDt = 1.0f / 60.0f;

AudioManagers::Clip ClipNamed(const std::string& name) {
    return gw::AudioClip::Create(name, 0.2f);
}

// Names carry the index: Clips("No", 5) gives No0 to No4, so a name in the log tells which entry
// was picked.
std::vector<AudioManagers::Clip> Clips(const std::string& stem, int n) {
    std::vector<AudioManagers::Clip> out;
    for (int i = 0; i < n; ++i) out.push_back(ClipNamed(stem + std::to_string(i)));
    return out;
}

class AudioManagersTest : public ::testing::Test {
  protected:
    gw::Engine e;
    // Set by the scene callback, so it is null until the scene has loaded. The scene owns the hub.
    AudioManagers* audio = nullptr;
    // A test that wants other lists sets this before Build. It runs after the default clips are
    // filled in and before Start.
    std::function<void(AudioManagers&)> configure;

    // Builds the hub in scene "S" with the given stored settings and runs its Start.
    void Build(int music, int sound) {
        // Stored ahead of the load because the hub reads both settings in its Start.
        e.prefs().SetInt("Music", music);
        e.prefs().SetInt("Sound", sound);
        e.scenes().Register("S", 0, [this](gw::Scene& s) {
            gw::GameObject& root = s.CreateObject("AudioManagers");
            AudioManagers& a = root.AddComponent<AudioManagers>();
            a.SFX = &root.CreateChild("SFX").AddComponent<gw::AudioSource>();
            a.Music = &root.CreateChild("Music").AddComponent<gw::AudioSource>();
            a.story6 = ClipNamed("story6");
            a.story7 = ClipNamed("story7");
            a.PickItem = ClipNamed("PickItem");
            // Each list is longer than the range its picker uses (two or three entries), so a pick
            // beyond that range would show up by name.
            a.LamNhams = Clips("LamNham", 5);
            a.Controls = Clips("Control", 5);
            a.Khoi = Clips("Khoi", 5);
            a.No = Clips("No", 5);
            if (configure) configure(a);
            audio = &a;
        });
        e.scenes().LoadNow("S");
        e.Tick(kDt);  // Start
    }
    gw::AudioLog& log() { return e.ModuleOrCreate<gw::AudioLog>(); }
};

}  // namespace

TEST_F(AudioManagersTest, TheStoredSettingsMuteTheSourcesAtStart) {
    struct Case {
        int music, sound;
        bool musicMuted, sfxMuted;
    };
    // Only the value 1 leaves a source on: the last case stores 2 for the music and expects it
    // muted, so a mere test for non-zero would fail here.
    for (const Case c : {Case{1, 1, false, false}, Case{0, 1, true, false}, Case{1, 0, false, true},
                         Case{0, 0, true, true}, Case{2, 1, true, false}}) {
        // A new engine for each case gives it its own stored settings and a first Start; the
        // fixture's engine is not used.
        gw::Engine fresh;
        fresh.prefs().SetInt("Music", c.music);
        fresh.prefs().SetInt("Sound", c.sound);
        gw::AudioSource* music = nullptr;
        gw::AudioSource* sfx = nullptr;
        fresh.scenes().Register("S", 0, [&](gw::Scene& s) {
            gw::GameObject& root = s.CreateObject("AudioManagers");
            AudioManagers& a = root.AddComponent<AudioManagers>();
            sfx = a.SFX = &root.CreateChild("SFX").AddComponent<gw::AudioSource>();
            music = a.Music = &root.CreateChild("Music").AddComponent<gw::AudioSource>();
        });
        fresh.scenes().LoadNow("S");
        fresh.Tick(kDt);
        EXPECT_EQ(music->mute(), c.musicMuted) << c.music << "," << c.sound;
        EXPECT_EQ(sfx->mute(), c.sfxMuted) << c.music << "," << c.sound;
    }
}

TEST_F(AudioManagersTest, MutedEffectsStillPlayAndUnmutingIsHeard) {
    Build(1, 0);
    audio->SetSfx(audio->PickItem, 1);
    // A muted play is still logged, so Count tells what was asked for and the muted flag tells
    // whether it could be heard.
    ASSERT_EQ(log().Count("PickItem"), 1);
    EXPECT_TRUE(log().Last("PickItem")->muted);
    // The arguments mean "on", the opposite sense of mute: true, true unmutes both sources.
    audio->SetMusicSfx(true, true);
    audio->SetSfx(audio->PickItem, 1);
    EXPECT_FALSE(log().Last("PickItem")->muted);
}

TEST_F(AudioManagersTest, NoSettingsStoredMeansBothOn) {
    // Set up by hand, since Build would store both settings and this test needs them absent.
    e.scenes().Register("S", 0, [this](gw::Scene& s) {
        gw::GameObject& root = s.CreateObject("AudioManagers");
        audio = &root.AddComponent<AudioManagers>();
        audio->SFX = &root.CreateChild("SFX").AddComponent<gw::AudioSource>();
        audio->Music = &root.CreateChild("Music").AddComponent<gw::AudioSource>();
    });
    e.scenes().LoadNow("S");
    e.Tick(kDt);
    EXPECT_FALSE(audio->SFX->mute());
    EXPECT_FALSE(audio->Music->mute());
}

TEST_F(AudioManagersTest, SetBomNoPlaysFourExplosionsAtZeroPointThreeSixAndNine) {
    Build(1, 1);
    // Drops whatever was logged during start-up, so that the burst's sounds are the only entries.
    log().Clear();
    const double start = e.time().time;
    audio->StartSequence(audio->SetBomNo());
    // 90 steps make 1.5 s. The fourth sound is due at 0.9 s, so a wrong fifth one at 1.2 s would
    // be logged too and fail the count.
    for (int i = 0; i < 90; ++i) e.Tick(kDt);
    std::vector<double> times;
    std::set<std::string> names;
    for (const gw::AudioPlay& p : log().plays()) {
        times.push_back(p.time - start);
        names.insert(p.clip);
        EXPECT_TRUE(p.oneShot);
        EXPECT_FLOAT_EQ(p.volume, 1.0f);
    }
    ASSERT_EQ(times.size(), 4u);
    // A sound can only start on a tick, so one frame of slack is allowed: the third (i = 2) may
    // fall about 0.017 s either side of 0.6.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(times[i], 0.3 * i, kDt + 1e-4) << i;
    for (const std::string& n : names) EXPECT_TRUE(n == "No0" || n == "No1" || n == "No2") << n;
}

TEST_F(AudioManagersTest, ASecondHubRemovesItselfAndTheFirstStays) {
    Build(1, 1);
    gw::GameObject& second = e.scenes().activeScene()->CreateObject("Second");
    // Taken before the component is added, because the object may be gone after the tick and the
    // reference must not be used then.
    const gw::LifeId life = second.lifeId();
    second.AddComponent<AudioManagers>();
    e.Tick(kDt);
    EXPECT_EQ(AudioManagers::Ins, audio);
    EXPECT_FALSE(life.alive());
}

TEST_F(AudioManagersTest, SetXiGasPlaysFourHissesFromTheFirstTwo) {
    Build(1, 1);
    log().Clear();
    audio->StartSequence(audio->SetXiGas());
    for (int i = 0; i < 90; ++i) e.Tick(kDt);
    ASSERT_EQ(log().plays().size(), 4u);
    for (const gw::AudioPlay& p : log().plays())
        EXPECT_TRUE(p.clip == "Khoi0" || p.clip == "Khoi1") << p.clip;
}

TEST_F(AudioManagersTest, RandomPicksUseTheFixedRangeNotTheListLength) {
    Build(1, 1);
    struct Case {
        const char* what;
        std::function<AudioManagers::Clip()> pick;
        std::set<std::string> allowed;
    };
    const Case cases[] = {
        {"LamNhamAudio", [&] { return audio->LamNhamAudio(); }, {"LamNham0", "LamNham1"}},
        {"Controller", [&] { return audio->Controller(); }, {"Control0", "Control1"}},
        {"SetKhoi", [&] { return audio->SetKhoi(); }, {"Khoi0", "Khoi1"}},
        {"SetNo", [&] { return audio->SetNo(); }, {"No0", "No1", "No2"}},
    };
    for (const Case& c : cases) {
        std::set<std::string> seen;
        // With even odds, 200 draws leave practically no chance of missing one of two or three
        // clips, so the sets can be compared for equality: nothing outside the range, and nothing
        // in it left out.
        for (int i = 0; i < 200; ++i) {
            const AudioManagers::Clip clip = c.pick();
            ASSERT_NE(clip, nullptr) << c.what;
            seen.insert(clip->name);
        }
        EXPECT_EQ(seen, c.allowed) << c.what;
    }
}

TEST_F(AudioManagersTest, TheSheriffSaysEitherRemark) {
    Build(1, 1);
    for (int i = 0; i < 100; ++i) audio->SetRandomAudioSheriff();
    // An even choice gives about 50 each with a standard deviation of 5, so a bound of 20 does not
    // fail by bad luck. The sum of 100 shows that each call plays exactly one remark.
    EXPECT_GT(log().Count("story6"), 20);
    EXPECT_GT(log().Count("story7"), 20);
    EXPECT_EQ(log().Count("story6") + log().Count("story7"), 100);
}

TEST_F(AudioManagersTest, AShortListGivesNullSometimesNeverCrashes) {
    configure = [](AudioManagers& a) {
        // The picker still draws from three places, so only index 0 finds a clip while 1 and 2
        // give null. Over 60 draws both results are as good as certain to occur.
        a.No = Clips("No", 1);
        // With no clips at all, each pick from this list is null, which makes the burst below one
        // of missing clips throughout.
        a.Khoi.clear();
    };
    Build(1, 1);
    gw::LogCapture capture;
    int nulls = 0;
    for (int i = 0; i < 60; ++i)
        if (!audio->SetNo()) ++nulls;
    EXPECT_GT(nulls, 0);
    EXPECT_LT(nulls, 60);
    EXPECT_EQ(audio->SetKhoi(), nullptr);
    // A burst of missing clips plays nothing and ends.
    log().Clear();
    audio->StartSequence(audio->SetXiGas());
    for (int i = 0; i < 90; ++i) e.Tick(kDt);
    EXPECT_EQ(log().plays().size(), 0u);
}
