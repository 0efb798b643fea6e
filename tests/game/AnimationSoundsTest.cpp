// The sounds bound to animation events: a footstep at each foot's fall of the walk cycle and
// none while standing, a door's opening once per opening, any effect at its state's moment, and
// the "Sound" setting's muted effects source heard by nobody.
#include <gtest/gtest.h>

#include "audio/AudioManagers.h"
#include "audio/ProccessAudio.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/motion/Animator.h"
#include "mechanisms/OpenDoor.h"
#include "scenes/AnimationSounds.h"
#include "scenes/LevelKit.h"
#include "testing/TestRuntime.h"

namespace {

struct AnimationSoundsFixture : ::testing::Test {
    gw::TestRuntime rt;
    AudioManagers* audio = nullptr;
    gw::Animator* walker = nullptr;
    OpenDoor* door = nullptr;
    gw::Animator* gun = nullptr;

    void SetUp() override {
        rt.Register("S", 0, [this](gw::Scene& s) {
            gw::GameObject& a = s.CreateObject("Audio");
            audio = &a.AddComponent<AudioManagers>();
            audio->SFX = &a.AddComponent<gw::AudioSource>();
            audio->FootStep = gw::AudioClip::Create("FootStep", 0.2f);
            audio->OpenDoor = gw::AudioClip::Create("OpenDoor", 0.8f);
            audio->Shotting = gw::AudioClip::Create("Shotting", 0.3f);

            gw::GameObject& body = s.CreateObject("Character");
            walker = &body.AddComponent<gw::Animator>();
            walker->AddState("Idle", 1.0f, true);
            walker->AddState("Walk", 1.0f, true);
            walker->MapStatus(0, "Idle");
            walker->MapStatus(1, "Walk");
            animsounds::BindFootsteps(*walker, "Walk");

            gw::GameObject& root = s.CreateObject("Level");
            door = &levelkit::MakeDoor(s, "Door", root.transform(), {0, 0, 0}, {2, 3, 0.2f}, false);

            gw::GameObject& g = s.CreateObject("Gun");
            gun = &g.AddComponent<gw::Animator>();
            gun->AddState("Idle");
            gun->AddState("Fire", 0.3f);
            gun->MapStatus(1, "Idle");
            gun->MapStatus(2, "Fire");
            animsounds::Bind(*gun, "Fire", 0.0f, &ProccessAudio::Shotting);
            // Bound twice on one object: one component carries both.
            animsounds::Bind(*gun, "Fire", 0.1f, &ProccessAudio::Shotting);
        });
        rt.Load("S");
        rt.Frame();
    }
    int Count(const char* clip) { return rt.engine().ModuleOrCreate<gw::AudioLog>().Count(clip); }
};

TEST_F(AnimationSoundsFixture, FootstepsFallTwiceAWalkCycleAndNeverWhileStanding) {
    rt.AdvanceSeconds(2);
    EXPECT_EQ(Count("FootStep"), 0);
    walker->SetInteger("status", 1);
    rt.AdvanceSeconds(0.2);
    EXPECT_EQ(Count("FootStep"), 0);  // the first foot falls a quarter into the cycle
    rt.AdvanceSeconds(0.1);
    EXPECT_EQ(Count("FootStep"), 1);
    rt.AdvanceSeconds(2.7);  // three seconds of walking in all
    EXPECT_EQ(Count("FootStep"), 6);
    walker->SetInteger("status", 0);
    rt.AdvanceSeconds(2);
    EXPECT_EQ(Count("FootStep"), 6);
    EXPECT_EQ(walker->gameObject().GetComponents<ProccessAudio>().size(), 1u);
}

TEST_F(AnimationSoundsFixture, ADoorSoundsOnceAtEachOpening) {
    rt.AdvanceSeconds(1);
    EXPECT_EQ(Count("OpenDoor"), 0);  // closed from the start: silent
    door->SetAniDoor(OpenDoor::kOpen);
    rt.Frame();
    EXPECT_EQ(Count("OpenDoor"), 1);
    rt.AdvanceSeconds(3);  // stays open: no more
    EXPECT_EQ(Count("OpenDoor"), 1);
    door->SetAniDoor(OpenDoor::kClosed);
    rt.AdvanceSeconds(1);
    EXPECT_EQ(Count("OpenDoor"), 1);
    door->SetAniDoor(OpenDoor::kOpen);
    rt.Frame();
    EXPECT_EQ(Count("OpenDoor"), 2);
}

TEST_F(AnimationSoundsFixture, EffectsPlayAtTheirMomentOnTheSharedEffectsSource) {
    gun->SetInteger("status", 2);
    rt.Frame();
    EXPECT_EQ(Count("Shotting"), 1);
    rt.AdvanceSeconds(0.5);
    EXPECT_EQ(Count("Shotting"), 2);
    const gw::AudioPlay* last = rt.engine().ModuleOrCreate<gw::AudioLog>().Last("Shotting");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->source, audio->SFX);
    EXPECT_TRUE(last->oneShot);
    EXPECT_EQ(gun->gameObject().GetComponents<ProccessAudio>().size(), 1u);

    // With the effects source muted (the "Sound" setting off) the shot is asked for, unheard.
    audio->SFX->SetMute(true);
    gun->SetInteger("status", 1);
    rt.Frame();
    gun->SetInteger("status", 2);
    rt.Frame();
    EXPECT_EQ(Count("Shotting"), 3);
    EXPECT_EQ(rt.engine().ModuleOrCreate<gw::AudioLog>().CountHeard("Shotting"), 2);
}

TEST(AnimationSounds, AMissingStateOrEffectBindsNothing) {
    gw::TestRuntime rt;
    gw::Animator* anim = nullptr;
    rt.Register("S", 0, [&](gw::Scene& s) {
        anim = &s.CreateObject("Thing").AddComponent<gw::Animator>();
        anim->AddState("Idle");
    });
    rt.Load("S");
    animsounds::Bind(*anim, "Run", 0.0f, &ProccessAudio::Run);
    animsounds::Bind(*anim, "Idle", 0.0f, nullptr);
    EXPECT_EQ(anim->gameObject().GetComponent<ProccessAudio>(), nullptr);
    rt.Frames(10);
}

}  // namespace
