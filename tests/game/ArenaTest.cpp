// Chapter two's arena: the buffalo's fence, its charges at the pillar the player stands on or
// at the player's spot, pillars that break only under a charge, and the defeat rule.
#include <gtest/gtest.h>

#include "audio/AudioManagers.h"
#include "enemies/Buff_low.h"
#include "enemies/RaoChanController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/motion/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Services.h"
#include "level/GameController.h"
#include "level/Map2.h"
#include "level/MapController.h"
#include "mechanisms/DestroyTru.h"
#include "player/ProccessPlayer.h"
#include "services/GameServices.h"
#include "testing/TestRuntime.h"

namespace {

// Builds a bare arena by hand, moves objects straight to where a test needs them, lets time pass
// and reads the outcome from public fields. SetUp wires the controller, map, buffalo, fence and
// three pillars together, with all of them well apart so that nothing touches at the start. A
// charge takes its target at the StartGame call, so a test places the player, or names a pillar
// through SetUpPlayer, before that call. The turn, wait and dash then need time to pass, and
// pillar numbers are indices into Pillars.
struct ArenaFixture : ::testing::Test {
    gw::TestRuntime rt{0.02f};
    GameController* gc = nullptr;
    Buff_low* buff = nullptr;
    gw::GameObject* fence = nullptr;
    gw::Rigidbody* fenceBody = nullptr;
    DestroyTru* pillar1 = nullptr;
    gw::GameObject* player = nullptr;

    void SetUp() override {
        ServicesOf(rt.engine());
        rt.Register("S", 0, [this](gw::Scene& s) {
            gw::GameObject& a = s.CreateObject("Audio");
            AudioManagers& audio = a.AddComponent<AudioManagers>();
            audio.SFX = &a.AddComponent<gw::AudioSource>();
            audio.HucTru = gw::AudioClip::Create("HucTru", 0.5f);
            gc = &s.CreateObject("GameController").AddComponent<GameController>();
            player = &s.CreateObject("Player");
            player->transform().SetPosition({0, 0, -20});
            gc->ProccessPlayer = &player->AddComponent<ProccessPlayer>();

            gw::GameObject& maps = s.CreateObject("MapController");
            MapController& mc = maps.AddComponent<MapController>();
            gw::GameObject& holder = s.CreateObject("Map2", &maps.transform());
            Map2& m2 = holder.AddComponent<Map2>();
            mc.Map2 = &m2;

            gw::GameObject& b = s.CreateObject("Buff_low", &holder.transform());
            b.SetTag("Buff_low");
            b.transform().SetPosition({0, 0.5f, 10});
            b.AddComponent<gw::BoxCollider>(gw::Vec3{1, 1, 2}).SetIsTrigger(true);
            buff = &b.AddComponent<Buff_low>();
            buff->animator = &b.AddComponent<gw::Animator>();
            buff->animator->AddParameter("status", 0);
            m2.buff_Low = buff;

            fence = &s.CreateObject("RaoChan", &holder.transform());
            fence->SetTag("RaoChan");
            fence->transform().SetPosition({20, 0.5f, 0});
            fence->AddComponent<gw::BoxCollider>(gw::Vec3{1, 1, 1});
            fenceBody = &fence->AddComponent<gw::Rigidbody>();
            // The scene has no floor, so with gravity on the fence would drop away from the height
            // at which the buffalo meets it.
            fenceBody->SetUseGravity(false);
            buff->roaChanController = &fence->AddComponent<RaoChanController>();
            buff->roaChanController->rbs = fenceBody;

            for (int i = 0; i < 3; ++i) {
                gw::GameObject& p =
                    s.CreateObject("Pillars[" + std::to_string(i) + "]", &holder.transform());
                // The pillars stand at x -10, 0 and 10: for i = 2, -10 + 10 * 2 = 10.
                p.transform().SetPosition({-10.0f + 10.0f * static_cast<float>(i), 0.5f, 0});
                buff->Pillars.push_back(&p.transform());
                // All three go into Pillars first, so that an index there is the pillar's number;
                // only the middle one can be touched and broken.
                if (i != 1) continue;
                p.AddComponent<gw::BoxCollider>(gw::Vec3{1, 1, 1}).SetIsTrigger(true);
                pillar1 = &p.AddComponent<DestroyTru>();
                // Must equal the pillar's index in Pillars, since SetUpPlayer names it by that
                // number and the record of broken pillars is checked for it.
                pillar1->IdTru = 1;
            }
        });
        rt.Load("S");
        rt.Frames(2);
    }
    // Sets the position at once, with nothing crossed on the way. A contact shows only after the
    // frames that follow, so callers run some before they check.
    void Put(gw::GameObject& o, gw::Vec3 p) { o.transform().SetPosition(p); }
    gw::Vec3 BuffAt() const { return buff->transform().position(); }
};

TEST_F(ArenaFixture, FenceIsRammedOnce) {
    Put(buff->gameObject(), fence->transform().position());
    rt.Frames(2);
    EXPECT_TRUE(buff->PhaCua);
    EXPECT_EQ(buff->animator->GetInteger("status"), Buff_low::kRam);
    EXPECT_LT(fenceBody->velocity().x, 0) << "knocked aside";
    // Standing apart for two frames ends the first contact, so that the return is a new touch and
    // not the old one going on.
    Put(buff->gameObject(), {0, 0.5f, 10});
    rt.Frames(2);
    // With the first knock's speed removed, any speed seen later would have to come from a second
    // push.
    fenceBody->SetVelocity({0, 0, 0});
    // The position is read again because the first knock set the fence moving.
    Put(buff->gameObject(), fence->transform().position());
    rt.Frames(2);
    EXPECT_FLOAT_EQ(fenceBody->velocity().x, 0) << "a second touch changes nothing";
}

TEST_F(ArenaFixture, PlayerOnPillarDrawsAChargeThereAndIsThenRecordedOff) {
    // Records the player as standing on pillar 2; the player object itself stays at z -20, so the
    // target can only come from the recorded number.
    gc->SetUpPlayer(true, 2);
    buff->StartGame();
    EXPECT_EQ(buff->IdTruHuc, 2);
    EXPECT_EQ(buff->TargetAttack, buff->Pillars[2]->position());
    rt.AdvanceSeconds(4.9);
    EXPECT_FALSE(buff->IsAttack) << "turning and waiting are not charging";
    // 4.9 + 1.3 = 6.2 seconds in all, enough for the turn, the wait and the dash. The other charge
    // tests wait the same 6.2 in one go.
    rt.AdvanceSeconds(1.3);
    EXPECT_NEAR(BuffAt().x, buff->Pillars[2]->position().x, 1e-3);
    EXPECT_EQ(gc->idTru, -1);
}

TEST_F(ArenaFixture, PlayerOnTheGroundDrawsAChargeAtTheSpotHeld) {
    // No pillar is recorded here, so StartGame has to aim at the ground spot, {4, 0, -3}. The
    // charge should end at {4, 0.5, -3}, with only x and z taken from the player.
    Put(*player, {4, 0, -3});
    buff->StartGame();
    Put(*player, {-6, 0, -8});  // moved away during the wait: missed
    rt.AdvanceSeconds(6.2);
    EXPECT_NEAR(BuffAt().x, 4, 1e-3);
    EXPECT_NEAR(BuffAt().z, -3, 1e-3);
    EXPECT_FLOAT_EQ(BuffAt().y, 0.5f) << "the buffalo keeps its own height";
}

TEST_F(ArenaFixture, PillarsBreakOnlyUnderACharge) {
    // Full overlap with the pillar but no StartGame before it, so this contact is not part of a
    // charge.
    Put(buff->gameObject(), pillar1->transform().position());
    rt.Frames(3);
    EXPECT_FALSE(pillar1->IsDestroy) << "walking into it does nothing";
    // Taken out of the pillar again, so that the charge enters it from outside.
    Put(buff->gameObject(), {0, 0.5f, 10});
    rt.Frames(2);
    gc->SetUpPlayer(true, 1);
    buff->StartGame();
    rt.AdvanceSeconds(6.2);
    EXPECT_TRUE(pillar1->IsDestroy);
    EXPECT_EQ(gc->IdTrus, std::vector<int>{1});
    EXPECT_EQ(rt.PlayCount("HucTru"), 1);
}

// The last frame of a long dash carries the buffalo from well outside the pillar into its
// middle; the pillar breaks all the same, and the charge is over once that has been seen.
TEST_F(ArenaFixture, ALongChargeBreaksThePillarItEndsIn) {
    // Six times the usual distance from the pillar, yet the same 6.2 seconds must be enough, so
    // each frame of the dash covers far more ground.
    Put(buff->gameObject(), {0, 0.5f, 60});
    rt.Frames(2);
    gc->SetUpPlayer(true, 1);
    buff->StartGame();
    rt.AdvanceSeconds(6.2);
    EXPECT_NEAR(BuffAt().z, pillar1->transform().position().z, 1e-3);
    EXPECT_TRUE(pillar1->IsDestroy);
    EXPECT_EQ(gc->IdTrus, std::vector<int>{1});
    EXPECT_FALSE(buff->IsAttack);
}

struct DefeatCase {
    // Pillar numbers to record as broken before the player steps down; an empty list means that
    // none is.
    std::vector<int> destroyed;
    bool defeat;
};
class DefeatRule : public ArenaFixture, public ::testing::WithParamInterface<DefeatCase> {};

TEST_P(DefeatRule, SteppingDownDecides) {
    // Only the record is filled in; no pillar object is broken, so the rule is tested apart from
    // the charges.
    for (int id : GetParam().destroyed) gc->SetTruDestroy(id);
    EXPECT_EQ(gc->GetTruDestroy(), GetParam().defeat);
    // No pillar stands at this spot, so a target equal to it can only have come from the player.
    Put(*player, {3, 0, -2});
    // StartGame is not called in this test: stepping down must itself launch the last charge when
    // the pillars are lost, and must launch nothing otherwise.
    gc->SetUpPlayer(false, -1);
    // The last charge aims at the player at once.
    EXPECT_EQ(buff->TargetAttack == player->transform().position(), GetParam().defeat);
    EXPECT_EQ(buff->RunningSequenceCount() > 0, GetParam().defeat);
}

// Pillar 2 alone decides defeat, as do 0 and 1 together; 0 alone, 1 alone or none does not.
INSTANTIATE_TEST_SUITE_P(Pillars, DefeatRule,
                         ::testing::Values(DefeatCase{{2}, true}, DefeatCase{{0}, false},
                                           DefeatCase{{0, 1}, true}, DefeatCase{{1}, false},
                                           DefeatCase{{}, false}));

}  // namespace
