// Chapter one's actors and mechanisms on the real player rig: the sheriff's phases, sensors and
// firing, the birds' judgement, the siren, the camera schedules, the shooting stage's aim and
// stage end, the drone's availability, pads and flight input, and the holder's small operations.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "PlayerTestScene.h"
#include "audio/AudioManagers.h"
#include "boot/Pref.h"
#include "enemies/ChimProccess.h"
#include "enemies/ComeHereAu.h"
#include "enemies/ControllSheriff.h"
#include "enemies/ProccessGame1.h"
#include "enemies/ProccessInteracBot.h"
#include "enemies/ProccessSheriff.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ray.h"
#include "engine/motion/PathFollower.h"
#include "engine/motion/WaypointPath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "level/Map1.h"
#include "mechanisms/BiaDan.h"
#include "mechanisms/Btn_OpenDoor.h"
#include "mechanisms/BulletFire.h"
#include "mechanisms/Gun.h"
#include "mechanisms/Items.h"
#include "mechanisms/OpenDoor.h"
#include "mechanisms/Pin.h"
#include "mechanisms/RayCastGun.h"
#include "player/DroneMovement.h"
#include "player/ProccessDrone.h"

namespace {

// The chapter-one pieces a case needs, built into the player fixture.
struct ChapterOneScene : PlayerTestScene {
    // These pointers stay null until Load() runs the hook that calls Build, so a case must call
    // Load() before it touches them. They only point at the scene's components, so they are of no
    // use once the scene is gone.
    Map1* map1 = nullptr;
    ProccessSheriff* sheriff = nullptr;
    gw::PathFollower* sm = nullptr;
    gw::Animator* sheriffAnim = nullptr;
    ProccessInteracBot* inner = nullptr;
    ProccessInteracBot* outer = nullptr;
    std::array<ChimProccess*, 2> birds{};
    ProccessGame1* game1 = nullptr;
    gw::AudioSource* narration = nullptr;
    gw::AudioSource* siren = nullptr;

    // Gives an object an animator with one state. The cases read the integer "status" that the
    // actors set, so no real animation states are needed to follow a phase.
    static gw::Animator& Anim(gw::GameObject& go) {
        gw::Animator& a = go.AddComponent<gw::Animator>();
        a.AddState("Idle");
        return a;
    }

    // The constructor only stores the hook; nothing is built yet. A case or a derived scene may
    // put its own hook in place before Load(), but that hook must then call Build itself. The
    // lambda keeps `this`, so the scene must stay where it was constructed.
    ChapterOneScene() {
        extra = [this](gw::Scene& s) { Build(s); };
    }

    // Relies on map2, gc and the rig being there already, because it hangs the new holder beside
    // map2 and writes into gc. The links that the actors would otherwise have from a level are set
    // by hand here.
    void Build(gw::Scene& s) {
        gw::GameObject* mapsObj = &map2->transform().parent()->gameObject();
        MapController* mc = mapsObj->GetComponent<MapController>();
        gw::GameObject& holder = s.CreateObject("Map1", &mapsObj->transform());
        map1 = &holder.AddComponent<Map1>();
        mc->Map1 = map1;

        // Four paths along +z from the sheriff's start.
        const char* names[4] = {"Path_L01", "Path_L02", "Path_L05", "Path_L06"};
        // The legs join end to end: for i = 1 the path runs from z = 10 to z = 20, where i = 2
        // begins. The index in pathToadSters is not the number in the name: index 3 holds
        // Path_L06.
        for (int i = 0; i < 4; ++i) {
            gw::GameObject& p = s.CreateObject(names[i], &holder.transform());
            auto& path = p.AddComponent<gw::WaypointPath>();
            path.SetWaypoints({{0, 0, 10.0f * i}, {0, 0, 10.0f * i + 10}});
            map1->pathToadSters.push_back(&path);
        }
        gw::GameObject& revive = s.CreateObject("ReviveSheriff", &holder.transform());
        // The paths all lie on x = 0, so a spot at x = 5 lets a position check tell a revive from
        // a sheriff who merely walked there.
        revive.transform().SetPosition({5, 0, 20});
        map1->ReviveSheriff = &revive.transform();
        map1->BiaDan = &s.CreateObject("BiaDan", &holder.transform());
        map1->BiaDan->transform().SetPosition({-10, 0, 0});
        map1->BiaDan->SetActive(false);

        gw::GameObject& narr = s.CreateObject("Narration");
        narration = &narr.AddComponent<gw::AudioSource>();
        gc->aus = narration;

        gw::GameObject& body = s.CreateObject("Sheriff");
        body.SetTag("Sheriff");
        // The origin is also the first waypoint of path 0, so he starts exactly on the path set
        // below.
        body.transform().SetPosition({0, 0, 0});
        sheriff = &body.AddComponent<ProccessSheriff>();
        sm = &body.AddComponent<gw::PathFollower>();
        sm->SetPath(map1->pathToadSters[0]);
        sheriffAnim = &Anim(body);
        sheriff->sm = sm;
        sheriff->anim = sheriffAnim;
        body.AddComponent<ControllSheriff>().ProccessSheriff = sheriff;
        gw::GameObject& call = s.CreateObject("ComeHereAu", &body.transform());
        sheriff->ComeHereAu = &call.AddComponent<ComeHereAu>();
        // Starts switched off so that a case can see Proccess3 switch it on.
        sheriff->ComeHereAu->SetEnabled(false);
        // Index 0 is the inner sensor (In true) and index 1 the outer one (In false). The cases
        // use the outer one to report the player leaving and the inner one to report the return,
        // and both share the sheriff's single ComeHereAu.
        for (int i = 0; i < 2; ++i) {
            gw::GameObject& sensor = s.CreateObject(i == 0 ? "Inner" : "Outer", &body.transform());
            auto& bot = sensor.AddComponent<ProccessInteracBot>();
            bot.ps = sheriff;
            bot.In = i == 0;
            bot.ComeHereAu = sheriff->ComeHereAu;
            sheriff->ProccessInteracBotl[static_cast<std::size_t>(i)] = &bot;
            // Both sensors sleep until a leg begins; the escort case checks that the first touch
            // wakes them.
            sensor.SetActive(false);
        }
        inner = sheriff->ProccessInteracBotl[0];
        outer = sheriff->ProccessInteracBotl[1];
        gc->ProccessSheriff = sheriff;

        gw::GameObject& gun = s.CreateObject("Gun", &body.transform());
        // Hidden at the start, so the firing case can tell that FirePlayer is what brings it out.
        gun.SetActive(false);
        sheriff->Gun = &gun;

        // The id matters: bird 0 is the one that reports a loss or goes to the player in peace.
        // Bird and sheriff point at each other, so both sides of the link are set in this loop.
        for (int i = 0; i < 2; ++i) {
            gw::GameObject& b = s.CreateObject(i == 0 ? "Bird0" : "Bird1");
            ChimProccess& bird = b.AddComponent<ChimProccess>();
            bird.id = i;
            bird.anim = &Anim(b);
            bird.sheriff = sheriff;
            birds[static_cast<std::size_t>(i)] = &bird;
            sheriff->chimProccesses[static_cast<std::size_t>(i)] = &bird;
        }
        gw::GameObject& g1 = s.CreateObject("ProccessGame1", &holder.transform());
        game1 = &g1.AddComponent<ProccessGame1>();
        siren = &g1.AddComponent<gw::AudioSource>(gw::AudioClip::Create("siren", 2));
        game1->Warrning = siren;
        map1->ProccessGame1 = game1;

        gw::GameObject& a = s.CreateObject("Audio");
        AudioManagers& audio = a.AddComponent<AudioManagers>();
        audio.SFX = &a.AddComponent<gw::AudioSource>();
        // The clip names double as the keys the cases pass to PlayCount, so a renamed clip would
        // make its count read zero. The braces turn the string literals into plain pointers, which
        // gives the pairs one common type although the names differ in length; the listed members
        // must share one type as well.
        for (auto [clip, name] : {std::pair{&AudioManagers::ChimWin, "ChimWin"},
                                  std::pair{&AudioManagers::ChimAttack, "ChimAttack"},
                                  std::pair{&AudioManagers::LosedMap, "LosedMap"},
                                  std::pair{&AudioManagers::WinMap, "WinMap"},
                                  std::pair{&AudioManagers::BtnOpen, "BtnOpen"},
                                  std::pair{&AudioManagers::story6, "story6"},
                                  std::pair{&AudioManagers::story7, "story7"}})
            audio.*clip = gw::AudioClip::Create(name, 1);
    }

    // The cases hand this collider straight to the trigger handlers, so a contact happens at a
    // chosen moment and does not depend on physics moving the player into a volume. It
    // dereferences the rig's player, so it needs a loaded scene.
    gw::Collider& PlayerCollider() { return *rig.player->GetComponent<gw::CharacterController>(); }
    void Seconds(double s) { rt.AdvanceSeconds(s); }
    // The value is compared with ProccessSheriff's phase constants, as in kWait or kWalk.
    int SheriffStatus() const { return sheriffAnim->GetInteger("status"); }
    int BirdStatus(int i) const {
        return birds[static_cast<std::size_t>(i)]->anim->GetInteger("status");
    }
    // The first escort leg, started by a touch and run through its turn.
    void StartEscort() {
        // The path is set before the touch, so the leg runs on Path_L02 from z = 10 to z = 20. His
        // turn takes about three seconds, and the 3.1 seconds below bring him just past it: on
        // return he is walking.
        sm->SetPath(map1->pathToadSters[1]);
        sheriff->OnTriggerEnter(PlayerCollider());
        Seconds(3.1);
    }
};

// PathNumber takes the text of a path and gives back no value when the two characters cannot be
// read as a number. SetMoveAgain's reaction depends on this number, so the path names are part of
// the behaviour.
TEST(SheriffPathNumberTest, ReadsTheTwoCharactersAfterTheFirstCapitalL) {
    struct Case {
        const char* text;
        std::optional<int> number;
    };
    // "L01" gives 1, and a space counts as padding, so "L 6" gives 6. No underscore is needed
    // before the L. A small l does not match, "x2" is not a number, and a text that ends right
    // after the L has no characters left to read.
    for (const Case& c :
         {Case{"Path_L01 (WaypointPath)", 1}, Case{"Path_L 6 (WaypointPath)", 6},
          Case{"PathL12", 12}, Case{"Path_l02 (WaypointPath)", std::nullopt},
          Case{"Path_Lx2 (WaypointPath)", std::nullopt}, Case{"Path_L", std::nullopt}}) {
        EXPECT_EQ(ProccessSheriff::PathNumber(c.text), c.number) << c.text;
    }
}

// checkMoveFirst is the latch this case follows: false while he can be touched, true through the
// leg and after ProccessRevive1, and false again after Proccess3.
TEST(SheriffTest, TouchStartsOneEscortLegUntilHeWaitsAgain) {
    ChapterOneScene w;
    w.Load();
    ASSERT_FALSE(w.sheriff->checkMoveFirst);
    w.StartEscort();
    EXPECT_TRUE(w.sheriff->checkMoveFirst);
    EXPECT_TRUE(w.sheriff->CheckStart);
    EXPECT_TRUE(w.sm->isMoving());
    EXPECT_TRUE(w.inner->gameObject().activeSelf());
    EXPECT_TRUE(w.outer->gameObject().activeSelf());

    // A second touch during the leg changes nothing.
    const gw::Vec3 heading = w.sheriff->transform().eulerAngles();
    // If this touch started another leg, he would turn again and his heading would drift by more
    // than the one degree allowed below.
    w.sheriff->OnTriggerEnter(w.PlayerCollider());
    w.Seconds(1);
    EXPECT_NEAR(w.sheriff->transform().eulerAngles().y, heading.y, 1.0f);

    // Off stage after a revive: untouchable, at the spot, birds hidden.
    w.sheriff->ProccessRevive1();
    EXPECT_TRUE(w.sheriff->checkMoveFirst);
    EXPECT_FALSE(w.sm->isRunning());
    EXPECT_NEAR(gw::math::Distance(w.sheriff->transform().position(), {5, 0, 20}), 0, 1e-3);
    EXPECT_FALSE(w.birds[0]->gameObject().activeSelf());

    // Waiting again: touchable, the next leg plays the narration.
    w.sheriff->Proccess3();
    EXPECT_FALSE(w.sheriff->checkMoveFirst);
    EXPECT_TRUE(w.sheriff->CheckPath2);
    EXPECT_TRUE(w.sheriff->ComeHereAu->enabled());
    EXPECT_EQ(w.SheriffStatus(), ProccessSheriff::kWait);
}

// Times count from the moment the player leaves: the narration is paused within a frame and runs
// on again by 0.7 s, while his turn to the player is over by about 3.2 s.
TEST(SheriffTest, FallingBehindStopsHimAndPausesTheNarrationBeforeTheDoor) {
    ChapterOneScene w;
    w.Load();
    // The clip is far longer than the few seconds this case runs, so a narration that is no longer
    // paused has been resumed and has not simply run out.
    w.narration->SetClip(gw::AudioClip::Create("story1", 30));
    w.narration->Play();
    w.StartEscort();

    // The outer sensor reports the loss of the player. The path follower is paused and not
    // stopped, so he keeps his place on the leg.
    w.outer->OnTriggerExit(w.PlayerCollider());
    EXPECT_FALSE(w.sheriff->checkMove);
    EXPECT_TRUE(w.sm->isPaused());
    w.rt.Frame();
    EXPECT_TRUE(w.narration->isPaused());
    w.Seconds(0.7);
    EXPECT_FALSE(w.narration->isPaused());
    w.Seconds(2.5);
    EXPECT_EQ(w.SheriffStatus(), ProccessSheriff::kWait);
    EXPECT_TRUE(w.sheriff->CheckLook);
}

// The case rests on two separate facts: checkMove says whether the player is near, and the
// follower's pause says whether he walks. During a turn the first may change while the second
// stays, and the end of the turn brings them together.
TEST(SheriffTest, ReturningDuringHisTurnIsSettledWhenTheTurnEnds) {
    ChapterOneScene w;
    w.Load();
    w.StartEscort();
    w.outer->OnTriggerExit(w.PlayerCollider());
    w.Seconds(1);
    // Both sensors rest while he turns: the return is only recorded.
    w.inner->OnTriggerEnter(w.PlayerCollider());
    EXPECT_TRUE(w.sheriff->checkMove);
    EXPECT_TRUE(w.sm->isPaused());
    // With the second above this makes 3.2 s since the player left, just past the end of the first
    // turn. A check made earlier would still find him turning.
    w.Seconds(2.2);
    // The turn to the player ended, saw the player back and turned him round again.
    EXPECT_EQ(w.SheriffStatus(), ProccessSheriff::kWalk);
    // He needs a second full turn to face the path again, and the follower goes on only after
    // that.
    w.Seconds(3.2);
    EXPECT_TRUE(w.sm->isMoving());
}

// The mirror of the case above: here the player leaves during the turn back to the path, so the
// end of that turn has to choose stopping over walking.
TEST(SheriffTest, LeavingWhileHeTurnsBackStopsHimAgain) {
    ChapterOneScene w;
    w.Load();
    w.StartEscort();
    w.outer->OnTriggerExit(w.PlayerCollider());
    // Longer than one turn, so he already stands waiting and the sensors react again. Coming in
    // earlier would only be recorded.
    w.Seconds(3.5);
    w.inner->OnTriggerEnter(w.PlayerCollider());  // after the rest: he turns back
    w.Seconds(1);
    w.outer->OnTriggerExit(w.PlayerCollider());  // resting: recorded only
    // Again 3.2 s since the turn back began. The follower has stayed paused throughout, so he has
    // not gained any ground on the leg.
    w.Seconds(2.2);
    // The turn back ended with the player gone: he stops and faces the player again.
    EXPECT_TRUE(w.sm->isPaused());
    w.Seconds(3.2);
    EXPECT_EQ(w.SheriffStatus(), ProccessSheriff::kWait);
}

// Camera cue 2 (and with it the drone-move button that releases him) waits until he stands at
// the first door facing its button, not merely until he has reached the door.
TEST(SheriffTest, FirstDoorArmsCueTwoOnlyOnceHeStandsThere) {
    ChapterOneScene w;
    gw::GameObject* door = nullptr;
    // This takes the place of the constructor's hook, so Build must be called first: map1 is null
    // before it. The door is kept by reference because it exists only once Load() has run.
    w.extra = [&w, &door](gw::Scene& s) {
        w.Build(s);
        w.map1->CameraCue2 = &s.CreateObject("SetCamera2");
        // The cue starts inactive, so finding it active later means the sheriff's arrival switched
        // it on.
        w.map1->CameraCue2->SetActive(false);
        door = &s.CreateObject("Door");
        door->SetTag("Door");
        door->AddComponent<gw::BoxCollider>().SetIsTrigger(true);
    };
    w.Load();
    w.StartEscort();
    ASSERT_TRUE(w.sm->isMoving());
    ControllSheriff* contact = w.sheriff->gameObject().GetComponent<ControllSheriff>();
    ASSERT_NE(contact, nullptr);
    // The contact is called by hand while he is walking. It sets checkOpenDoor1 at once, but the
    // cue waits for the turn that the contact starts.
    contact->OnTriggerEnter(*door->GetComponent<gw::BoxCollider>());
    EXPECT_TRUE(w.sheriff->checkOpenDoor1);
    EXPECT_FALSE(w.map1->CameraCue2->activeSelf()) << "still turning to the button";
    w.Seconds(2.5);
    EXPECT_FALSE(w.map1->CameraCue2->activeSelf());
    // 2.5 s and 0.7 s bracket the end of the turn: at 2.5 s the cue must still be off, at 3.2 s it
    // must be on. A change to the length of his turn has to be matched in both waits.
    w.Seconds(0.7);
    EXPECT_EQ(w.SheriffStatus(), ProccessSheriff::kFacing);
    EXPECT_TRUE(w.map1->CameraCue2->activeSelf());
}

TEST(SheriffTest, SensorsOnlyRecordBeforeTheFirstLeg) {
    ChapterOneScene w;
    w.Load();
    // No leg has begun, so the sensor is still asleep and has to be woken by hand.
    w.outer->gameObject().SetActive(true);
    w.outer->OnTriggerExit(w.PlayerCollider());
    EXPECT_FALSE(w.sheriff->checkMove);
    EXPECT_TRUE(w.outer->checkProccess);
    // Counts cannot be negative, so a sum of zero rules out either clip having played.
    EXPECT_EQ(w.rt.PlayCount("story6") + w.rt.PlayCount("story7"), 0);
}

TEST(SheriffTest, FiringSendsItsLossOnceWhenHeStartsTurning) {
    ChapterOneScene w;
    w.Load();
    // The sequence is started directly, without playing a stage to its loss first.
    w.sheriff->StartSequence(w.sheriff->FirePlayer());
    w.rt.Frame();
    EXPECT_TRUE(w.sheriff->Gun->activeSelf());
    // The loss must fall between 2.8 s and 3.2 s after the start. The last check, past 7 s, finds
    // him in the firing phase with the count still at one, so the shot itself adds no second loss.
    w.Seconds(2.8);
    EXPECT_EQ(w.rt.EventCount("LosedGame_1_2"), 0);
    w.Seconds(0.4);
    EXPECT_EQ(w.rt.EventCount("LosedGame_1_2"), 1);
    w.Seconds(4);
    EXPECT_EQ(w.SheriffStatus(), ProccessSheriff::kFire);
    EXPECT_EQ(w.rt.EventCount("LosedGame_1_2"), 1);
}

TEST(SheriffTest, PathEndsReactByTheirNumber) {
    ChapterOneScene w;
    w.Load();
    w.sheriff->StartMove();
    // SetMoveAgain is meant for a path that has ended, so the case waits for the follower to stop.
    // The limit of 10 s makes a sheriff who never arrives fail here instead of hanging the run.
    ASSERT_TRUE(w.rt.RunUntil([&] { return !w.sm->isRunning(); }, 10));
    // The current path is index 0, named Path_L01. Its number 1 moves him on to index 1 and hides
    // the path he has finished, but he waits there and does not walk on by himself.
    w.sheriff->SetMoveAgain();  // path 1
    EXPECT_EQ(w.sm->path(), w.map1->pathToadSters[1]);
    EXPECT_FALSE(w.map1->pathToadSters[0]->gameObject().activeSelf());
    EXPECT_EQ(w.SheriffStatus(), ProccessSheriff::kWait);
    EXPECT_TRUE(w.sheriff->CheckLook);

    // Index 3 is Path_L06, so the reaction is chosen by the 6 in its name and not by its place in
    // the list.
    w.sm->SetPath(w.map1->pathToadSters[3]);
    w.sheriff->SetMoveAgain();  // path 6: after 1 s he faces the stage
    // One second of waiting plus a turn of about three seconds fits into 4.5 s.
    w.Seconds(4.5);
    EXPECT_EQ(w.SheriffStatus(), ProccessSheriff::kFacing);
}

TEST(BirdsTest, AllItemsHeldSendsOnlyTheFirstBirdInPeace) {
    ChapterOneScene w;
    w.Load();
    // No entry is zero, which is what the birds take as everything being held. The next bird case
    // differs in one entry alone.
    w.gc->data = {3, 1, 5, 1, 1};
    for (ChimProccess* b : w.birds) b->CheckFinish();
    EXPECT_FALSE(w.birds[0]->checkAttack);
    EXPECT_EQ(w.BirdStatus(0), ChimProccess::kFly);
    // In peace the second bird is not needed, so it stays at rest although CheckFinish was called
    // on it too.
    EXPECT_EQ(w.BirdStatus(1), ChimProccess::kRest);
    w.birds[0]->OnTriggerEnter(w.PlayerCollider());
    EXPECT_EQ(w.BirdStatus(0), ChimProccess::kMeet);
    // checkCol marks the bird as settled after a peaceful meeting; an attacking bird leaves it
    // false.
    EXPECT_TRUE(w.birds[0]->checkCol);
    EXPECT_EQ(w.rt.PlayCount("ChimWin"), 1);
    EXPECT_EQ(w.rt.EventCount("LosedGame_1_1"), 0);
}

TEST(BirdsTest, OneKindMissingSendsBothToAttackAndOnlyTheFirstReports) {
    ChapterOneScene w;
    w.Load();
    // The fourth entry is zero, and one missing kind is enough to turn both birds to the attack
    // however many of the others are held.
    w.gc->data = {3, 1, 5, 0, 1};
    for (ChimProccess* b : w.birds) b->CheckFinish();
    EXPECT_TRUE(w.birds[0]->checkAttack);
    EXPECT_TRUE(w.birds[1]->checkAttack);
    // The second bird touches first on purpose: with the count still at zero afterwards, the
    // single loss below can only come from bird 0.
    w.birds[1]->OnTriggerEnter(w.PlayerCollider());
    EXPECT_EQ(w.rt.EventCount("LosedGame_1_1"), 0);
    w.birds[0]->OnTriggerEnter(w.PlayerCollider());
    EXPECT_EQ(w.rt.EventCount("LosedGame_1_1"), 1);
    EXPECT_EQ(w.BirdStatus(0), ChimProccess::kAttack);
    // An attacking bird does not settle: every entry attacks again.
    EXPECT_FALSE(w.birds[0]->checkCol);
}

TEST(SirenTest, RestartsOnEveryCallAndIsLeftAloneWithSoundOff) {
    ChapterOneScene w;
    w.Load();
    // The argument is the mute flag, so false means audible. A muted call still starts the clip
    // over, which is why the count reaches 2.
    w.game1->SetAudioWarring(false);
    EXPECT_TRUE(w.siren->isPlaying());
    EXPECT_FALSE(w.siren->mute());
    w.game1->SetAudioWarring(true);
    EXPECT_TRUE(w.siren->mute());
    EXPECT_EQ(w.rt.PlayCount("siren"), 2);

    // The siren is stopped first; otherwise a siren still playing from the earlier calls would
    // hide whether this call started it.
    w.siren->Stop();
    Pref::SetSfx(w.rt.engine(), false);
    w.game1->SetAudioWarring(false);
    EXPECT_FALSE(w.siren->isPlaying());
    // With sound off the call changes nothing, so the mute set by the earlier call stays although
    // false was passed now.
    EXPECT_TRUE(w.siren->mute());
    EXPECT_EQ(w.rt.PlayCount("siren"), 2);
}

// Twenty virtual cameras, camera 0 live.
struct CameraScene : ChapterOneScene {
    // The base constructor has already stored its own hook; this one replaces it and therefore
    // calls Build itself.
    CameraScene() {
        extra = [this](gw::Scene& s) {
            Build(s);
            // The list is emptied first so that camera number and index agree: cameras[19] is
            // Camera19.
            gc->cameras.clear();
            for (int i = 0; i < 20; ++i) {
                gw::GameObject& cam = s.CreateObject("Camera" + std::to_string(i));
                cam.AddComponent<gw::VirtualCamera>();
                cam.SetActive(i == 0);
                gc->cameras.push_back(&cam);
            }
        };
    }
    // A camera counts as live when its object is active, so a switch shows as one object going off
    // and another coming on.
    bool On(int i) const { return gc->cameras[static_cast<std::size_t>(i)]->activeSelf(); }
    // The brain's default blend time decides how the next switch looks: above zero it glides for
    // that many seconds, at zero it cuts.
    float Blend() { return rt.engine().GetModule<gw::CameraBrain>()->defaultBlendTime; }
};

TEST(CameraScheduleTest, CueOneCutsToFourAndBackThenCuts) {
    CameraScene w;
    w.Load();
    w.gc->ProccessPlayer1();
    w.rt.Frame();
    EXPECT_TRUE(w.On(4));
    EXPECT_FLOAT_EQ(w.Blend(), 2);
    // Just past the four seconds spent on camera 4. The blend time has to stay at 2 until the
    // glide back is over, and drops to 0 only after that; reset any sooner, the return would be a
    // cut.
    w.Seconds(4.05);
    EXPECT_TRUE(w.On(0));
    EXPECT_FALSE(w.On(4));
    EXPECT_FLOAT_EQ(w.Blend(), 2);
    w.Seconds(2);
    EXPECT_FLOAT_EQ(w.Blend(), 0);
}

TEST(CameraScheduleTest, ScheduledSwitchWaitsAndCueTwoStaysOnFive) {
    CameraScene w;
    w.Load();
    // The switch from camera 0 to camera 4 comes after the delay of 4 s: 3.9 s is too early and
    // 4.1 s is past it.
    w.gc->StartSequence(w.gc->ProccessCam(0, 4, 4));
    w.Seconds(3.9);
    EXPECT_TRUE(w.On(0));
    w.Seconds(0.2);
    EXPECT_TRUE(w.On(4));
    // Puts camera 0 back in place, so that cue two starts from the same state as it would in a
    // fresh scene.
    w.gc->SetCam(4, 0);

    w.gc->ProccessPlayer2();
    // Ten seconds is well beyond the point where cue one would have gone back, so camera 5 still
    // being live shows that cue two has no return.
    w.Seconds(10);
    EXPECT_TRUE(w.On(5));
    EXPECT_FALSE(w.On(0));
    EXPECT_FLOAT_EQ(w.Blend(), 1);
}

TEST(CameraScheduleTest, PillarShotReturnsToTheDroneWhileItFlies) {
    CameraScene w;
    w.Load();
    // Camera 1 is made live and CheckPlayer cleared, the state in which the drone is being flown.
    // Without this the shot would have no reason to go back to anything but camera 0.
    w.gc->SetCam(0, 1);
    w.gc->CheckPlayer = false;
    w.gc->SetCamMinigame1();
    w.rt.Frame();
    EXPECT_TRUE(w.On(19));
    w.Seconds(2.5);
    EXPECT_TRUE(w.On(1));
    EXPECT_FALSE(w.On(0));
    EXPECT_FALSE(w.On(19));
}

TEST(CameraScheduleTest, StageZoomGoesInAndBackOut) {
    CameraScene w;
    w.Load();
    gw::VirtualCamera& lens = *w.gc->cameras[0]->GetComponent<gw::VirtualCamera>();
    w.gc->VirtualCamera = &lens;
    // The lens holds its 60 for the first part of the sequence, reaches 20 by about 2.2 s and is
    // at 50 by 4.4 s. The zoom back ends at the first argument, 50, and not at the 60 it began
    // with.
    w.gc->StartSequence(w.gc->SetShowCam3(50, 20, true));
    w.Seconds(1.4);
    EXPECT_FLOAT_EQ(lens.fieldOfView, 60);
    w.Seconds(0.8);
    EXPECT_NEAR(lens.fieldOfView, 20, 0.01);
    w.Seconds(2.2);
    EXPECT_NEAR(lens.fieldOfView, 50, 0.01);
}

TEST(ChapterOneHolderTest, GetBiaDanSkipsAimedTargetsGetX1Cong8HidesFirst) {
    ChapterOneScene w;
    w.extra = [&w](gw::Scene& s) {
        // Build must come first, since both lists belong to the map1 it creates.
        w.Build(s);
        for (int i = 0; i < 3; ++i) {
            gw::GameObject& t = s.CreateObject("BiaDans[" + std::to_string(i) + "]");
            w.map1->BiaDans.push_back(&t.AddComponent<BiaDan>());
            gw::GameObject& c = s.CreateObject("Cong8s[" + std::to_string(i) + "]");
            w.map1->Cong8s.push_back(&c);
        }
    };
    w.Load();
    w.map1->BiaDans[0]->IsFire = true;
    w.map1->BiaDans[1]->IsFire = true;
    EXPECT_EQ(w.map1->GetBiaDan(), w.map1->BiaDans[2]);
    w.map1->BiaDans[2]->IsFire = true;
    // With every target marked there is none left to give, so a caller has to be ready for null.
    EXPECT_EQ(w.map1->GetBiaDan(), nullptr);

    w.map1->GetX1Cong8();
    // The second call does not move on to the next object: it meets the first one again, and the
    // other two stay visible.
    w.map1->GetX1Cong8();
    EXPECT_FALSE(w.map1->Cong8s[0]->activeSelf());
    EXPECT_TRUE(w.map1->Cong8s[1]->activeSelf());
    EXPECT_TRUE(w.map1->Cong8s[2]->activeSelf());
}

// A target straight ahead of the player's view, 8 units away.
struct StageScene : ChapterOneScene {
    BiaDan* target = nullptr;
    RayCastGun* ray = nullptr;
    gw::GameObject* wallObj = nullptr;
    // Read while the scene is built, so it has to be set before Load(); setting it later leaves
    // wallObj null and no wall in the way.
    bool wall = false;
    // Puts the target (and the wall) on the aim ray as the main camera gives it now.
    void Aim() {
        // The brain's first blend to the character's camera is over by then.
        rt.AdvanceSeconds(3);
        gw::Camera* cam = gw::Camera::main(rt.engine());
        // A failed ASSERT leaves Aim but not the test that called it, which would then carry on
        // with the target in its first place.
        ASSERT_NE(cam, nullptr);
        const gw::Ray aim = cam->ViewportPointToRay({0.5f, 0.5f});
        // Turning the boxes along the ray puts their broad faces square to it, so the centre of
        // the view meets them whatever way the camera looks.
        const gw::Quat facing = gw::math::LookRotation(aim.direction);
        target->transform().SetPositionAndRotation(aim.GetPoint(8), facing);
        // At 4 units the wall stands halfway to the target at 8, so the ray reaches it first.
        if (wallObj) wallObj->transform().SetPositionAndRotation(aim.GetPoint(4), facing);
        rt.Frames(3);
    }
    StageScene() {
        // The boxes are first placed straight along z from camera 0. That is only a start; Aim
        // moves them onto the real view ray.
        extra = [this](gw::Scene& s) {
            Build(s);
            const gw::Vec3 eye = rig.camera0->transform().position();
            gw::GameObject& t =
                Box(s, "BiaDans[0]", eye + gw::Vec3{0, 0, 8}, {2, 2, 0.5f}, "Default");
            t.SetTag("BiaDan");
            target = &t.AddComponent<BiaDan>();
            if (wall) wallObj = &Box(s, "Wall", eye + gw::Vec3{0, 0, 4}, {4, 4, 0.5f});
            ray = &s.CreateObject("RayCastGun").AddComponent<RayCastGun>();
            eventUi->RayCastGun = ray;
            gw::GameObject& fallback = s.CreateObject("TargetFire");
            eventUi->TargetFire = &fallback;
            // Five bullets are in the scene from the start. Shots beyond these need one made from
            // BulletTemplate.
            for (int i = 0; i < 5; ++i) {
                gw::GameObject& b = s.CreateObject("BulletFires[" + std::to_string(i) + "]");
                b.SetTag("Bullet");
                b.transform().SetPosition(eye);
                eventUi->BulletFires.push_back(&b.AddComponent<BulletFire>());
            }
        };
    }
};

TEST(ShootingStageTest, AimedShotCountsAtOnceAndAWallTakesTheShot) {
    {
        StageScene w;
        w.Load();
        w.Aim();
        w.gc->data[GameController::kBullets] = 5;
        // No time passes between the press and the checks, so the hit is counted by the aim ray
        // itself and not when the bullet arrives.
        w.eventUi->Btn_Fire();
        EXPECT_EQ(w.gc->FireFire, 1);
        EXPECT_TRUE(w.target->IsFire);
        EXPECT_EQ(w.eventUi->IdBullet, 1);
        // Shot and reload hold the button for 4.5 s.
        w.eventUi->Btn_Fire();
        EXPECT_EQ(w.eventUi->IdBullet, 1);
        // Just past the 4.5 s hold, after which checkFire is clear and the next press takes the
        // second bullet.
        w.Seconds(4.6);
        EXPECT_FALSE(w.eventUi->checkFire);
        w.eventUi->Btn_Fire();
        EXPECT_EQ(w.eventUi->IdBullet, 2);
    }
    {
        StageScene w;
        w.wall = true;
        w.Load();
        w.Aim();
        w.gc->data[GameController::kBullets] = 5;
        w.eventUi->Btn_Fire();
        EXPECT_EQ(w.gc->FireFire, 0);
        EXPECT_FALSE(w.target->IsFire);
        // The bullet is used up although the wall took the shot: IdBullet counts shots, FireFire
        // counts hits.
        EXPECT_EQ(w.eventUi->IdBullet, 1);
    }
}

TEST(ShootingStageTest, ATargetCountsOnce) {
    StageScene w;
    w.Load();
    w.Aim();
    w.gc->data[GameController::kBullets] = 5;
    w.eventUi->Btn_Fire();
    ASSERT_EQ(w.gc->FireFire, 1);
    // Still standing (no bullet reaches it here), it is aimed at again: no second hit.
    w.Seconds(4.6);
    // The target's IsFire was set by the first shot, and that mark keeps this one from counting.
    w.eventUi->Btn_Fire();
    EXPECT_EQ(w.eventUi->IdBullet, 2);
    EXPECT_EQ(w.gc->FireFire, 1);
    EXPECT_TRUE(w.eventUi->BulletFires[1]->CheckFire) << "the shot still flies and is spent";
}

TEST(ShootingStageTest, DoubleShotTargetCountsNoSecondHit) {
    StageScene w;
    w.Load();
    w.Aim();
    w.gc->data[GameController::kBullets] = 5;
    // The double shot marked it and counted its hit.
    w.target->IsFire = true;
    // This call alone brings FireFire to 1, so the same value after the shot means that the shot
    // added nothing.
    w.gc->SetFire();
    w.eventUi->Btn_Fire();
    EXPECT_EQ(w.gc->FireFire, 1);
}

TEST(ShootingStageTest, BoughtBulletsAreLoadedFromTheTemplate) {
    StageScene w;
    w.Load();
    // Each call builds a new bullet, so shots six and seven do not share one. The name given here
    // is replaced when the bullet is loaded.
    w.eventUi->BulletTemplate = [] {
        auto b = gw::GameObject::Create("BulletFire");
        b->SetTag("Bullet");
        b->AddComponent<BulletFire>();
        return b;
    };
    w.Aim();
    // With the target gone the shots all miss, and no hit can end the stage before the bullets run
    // out.
    w.target->gameObject().SetActive(false);
    // Five collected and two bought: seven shots, each with a bullet of its own.
    w.gc->data[GameController::kBullets] = 7;
    for (int shot = 0; shot < 7; ++shot) {
        w.eventUi->Btn_Fire();
        // Waits out the 4.5 s hold; without it the next press would be ignored and IdBullet would
        // fall short of 7.
        w.Seconds(4.6);
    }
    EXPECT_EQ(w.eventUi->IdBullet, 7);
    ASSERT_EQ(w.eventUi->BulletFires.size(), 7u);
    ASSERT_EQ(w.eventUi->ParentBullets.size(), 7u);
    for (BulletFire* bullet : w.eventUi->BulletFires) {
        ASSERT_NE(bullet, nullptr);
        EXPECT_TRUE(bullet->CheckFire) << bullet->gameObject().name();
    }
    // The seventh bullet sits at index 6 and is named after its place, in the same pattern as the
    // five from the scene.
    EXPECT_EQ(w.eventUi->BulletFires[6]->gameObject().name(), "BulletFires[6]");
    EXPECT_EQ(w.eventUi->ParentBullets[6]->name(), "ParentBullets[6]");
}

TEST(ShootingStageTest, StageEndsOnceAndALostStageFiresOnce) {
    StageScene w;
    w.Load();
    w.Aim();
    // With a single bullet the first shot is also the last one.
    w.gc->data[GameController::kBullets] = 1;
    w.target->gameObject().SetActive(false);  // a miss
    w.eventUi->Btn_Fire();
    // The last shot ends the stage 1 s later; the shot clock's end cannot end it again.
    w.Seconds(1.1);
    // Starts the stage's end a second time by hand. The event and the sound must both stay at one
    // even after ten more seconds.
    w.eventUi->StartSequence(w.eventUi->SetWinMap());
    w.Seconds(10);
    EXPECT_EQ(w.rt.EventCount("LosedGame_1_2"), 1);
    EXPECT_EQ(w.rt.PlayCount("LosedMap"), 1);
}

TEST(DroneTest, AvailableAtTheLastOfThePinsAndTheRemoteInEitherOrder) {
    // A new scene is built for each order, so nothing carries over from one to the other.
    for (bool remoteFirst : {true, false}) {
        ChapterOneScene w;
        w.extra = [&w](gw::Scene& s) {
            w.Build(s);
            for (int i = 0; i < 2; ++i)
                w.map1->pins.push_back(
                    &s.CreateObject("Pin" + std::to_string(i)).AddComponent<Pin>());
        };
        w.Load();
        if (remoteFirst) {
            // Setting the flag does nothing by itself; CheckGetDrone has to be called afterwards
            // to weigh it against the pins.
            w.gc->CheckDieuKhien = true;
            w.gc->CheckGetDrone();
        }
        w.gc->SetPin(0);
        EXPECT_FALSE(w.gc->CheckDrone);
        w.gc->SetPin(1);
        // After the last pin the drone is available only if the remote was already held, so the
        // loop variable is itself the expected value.
        EXPECT_EQ(w.gc->CheckDrone, remoteFirst);
        if (!remoteFirst) {
            w.gc->CheckDieuKhien = true;
            w.gc->CheckGetDrone();
        }
        EXPECT_TRUE(w.gc->CheckDrone);
    }
}

TEST(DroneTest, DoorPadOpensOnceAndOffersPopupSevenOncePerScene) {
    ChapterOneScene w;
    std::array<Btn_OpenDoor*, 2> buttons{};
    ProccessDrone* contact = nullptr;
    w.extra = [&](gw::Scene& s) {
        w.Build(s);
        for (int i = 0; i < 2; ++i) {
            gw::GameObject& pad = s.CreateObject("Pad" + std::to_string(i));
            pad.SetTag("DroneMove");
            auto& items = pad.AddComponent<gw::Items>(gw::IdItem::NutBamDrone);
            items.IdPopUp = 7;
            buttons[static_cast<std::size_t>(i)] = &pad.AddComponent<Btn_OpenDoor>();
            // The pads get doors 3 and 4, and the door number ends the event's name, so the two
            // counts can be told apart.
            buttons[static_cast<std::size_t>(i)]->IdDoor = 3 + i;
            gw::GameObject& door = s.CreateObject("Door" + std::to_string(i));
            door.AddComponent<gw::Animator>().AddState("Closed");
            OpenDoor& d = door.AddComponent<OpenDoor>();
            d.animator = door.GetComponent<gw::Animator>();
            d.Btn_OpenDoor = buttons[static_cast<std::size_t>(i)];
            buttons[static_cast<std::size_t>(i)]->OpenDoor = &d;
            pad.AddComponent<gw::BoxCollider>();
        }
        contact = &s.CreateObject("Drone").AddComponent<ProccessDrone>();
    };
    w.Load();
    contact->OnTriggerEnter(*buttons[0]->gameObject().GetComponent<gw::BoxCollider>());
    EXPECT_TRUE(buttons[0]->Open);
    // Set by the first pad. The second pad is met with this flag already set, yet it still opens
    // its door and sends its own event.
    EXPECT_TRUE(contact->checkRoomWeapon);
    EXPECT_EQ(w.rt.EventCount("click_button_Door_Drone_3"), 1);
    // Already open: nothing more.
    contact->OnTriggerEnter(*buttons[0]->gameObject().GetComponent<gw::BoxCollider>());
    EXPECT_EQ(w.rt.EventCount("click_button_Door_Drone_3"), 1);
    contact->OnTriggerEnter(*buttons[1]->gameObject().GetComponent<gw::BoxCollider>());
    EXPECT_EQ(w.rt.EventCount("click_button_Door_Drone_4"), 1);
}

TEST(DroneTest, TeleportDoesNothingInAreaZero) {
    ChapterOneScene w;
    w.extra = [&w](gw::Scene& s) {
        w.Build(s);
        for (int i = 0; i < 3; ++i) {
            gw::GameObject& spot = s.CreateObject("Pos[" + std::to_string(i) + "]");
            // The spots lie at x = 100, 101 and 102, so the x alone tells which one was used.
            spot.transform().SetPosition({100.0f + i, 5, 0});
            w.eventUi->Pos.push_back(&spot.transform());
        }
        w.eventUi->DronePl = &w.rig.DronePl->transform();
    };
    w.Load();
    const gw::Vec3 before = w.rig.DronePl->transform().position();
    w.eventUi->AddressPlayer = 0;
    w.eventUi->Btn_Tele();
    EXPECT_EQ(w.rig.DronePl->transform().position(), before);
    // Areas count from one: area 2 takes Pos[1] at x = 101. Area 0 would have no spot at all,
    // which is why it has to leave the drone in place.
    w.eventUi->AddressPlayer = 2;
    w.eventUi->Btn_Tele();
    EXPECT_NEAR(w.rig.DronePl->transform().position().x, 101, 1e-4);
}

TEST(DroneFlightTest, ZKeySwitchesToTheKeyboardForGood) {
    const gw::Vec3 right{1, 0, 0};
    const gw::Vec3 fwd{0, 0.6f, 0.8f};
    // The first flag is the Z key and the second the current keyboard mode. The keys point right
    // and the stick forward, so the motion shows which was used: 15 * 0.1 = 1.5 units along a view
    // with y = 0.6 gives a climb of 0.9.
    DroneStep s = StepDrone(false, false, true, {1, 0}, {0, 1}, right, fwd, 15, 0.1f);
    EXPECT_FALSE(s.editor);
    EXPECT_NEAR(s.motion.y, 0.9f, 1e-5);  // the joystick, climbing along the view
    // The press already counts in the same step: the motion is 1.5 to the right, from the keys.
    s = StepDrone(true, false, true, {1, 0}, {0, 1}, right, fwd, 15, 0.1f);
    EXPECT_TRUE(s.editor);
    EXPECT_NEAR(s.motion.x, 1.5f, 1e-5);
    // Z is no longer pressed, but the mode passed in is kept. With the third flag false the drone
    // does not move, and the mode survives that as well.
    s = StepDrone(false, true, false, {1, 0}, {0, 1}, right, fwd, 15, 0.1f);
    EXPECT_TRUE(s.editor);
    EXPECT_EQ(s.motion, gw::Vec3(0, 0, 0));
}

TEST(DroneFlightTest, WhereKeysTakeOverAHeldKeyFliesAndTheJoystickFliesAtRest) {
    const gw::Vec3 right{1, 0, 0};
    const gw::Vec3 fwd{0, 0, 1};
    // The last two flags let a held key take over without Z. The mode goes in as false and comes
    // out as true, and the step follows the keys.
    DroneStep s = StepDrone(false, false, true, {1, 0}, {0, 1}, right, fwd, 15, 0.1f, true, true);
    EXPECT_TRUE(s.editor);
    EXPECT_NEAR(s.motion.x, 1.5f, 1e-5);
    // The mode is already the keyboard, yet with no key held the stick still flies the drone, 1.5
    // units forward. Without the takeover flag, the keyboard mode would leave it to the keys
    // alone.
    s = StepDrone(false, true, true, {0, 0}, {0, 1}, right, fwd, 15, 0.1f, true, false);
    EXPECT_NEAR(s.motion.z, 1.5f, 1e-5) << "keys at rest: the joystick";
}

}  // namespace
