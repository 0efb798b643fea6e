// The player's trigger table and its sequences on the real rig: the start delay, save points,
// one-shot cues and win zones, area markers, lose zones, and the freeze, turn and ride
// sequences other components start.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "PlayerTestScene.h"
#include "boot/Pref.h"
#include "engine/core/Log.h"
#include "engine/services/offline/OfflineAnalytics.h"
#include "services/GameServices.h"

namespace {

// The volume is 2 wide around x = 30, so it spans 29 to 31 and `kAway` lies well outside it. The
// player's points are 0.05 above the floor, whose top is at y = 0.
constexpr gw::Vec3 kAway{0, 0.05f, 0};
constexpr gw::Vec3 kVolumeAt{30, 1, 0};
constexpr gw::Vec3 kInside{30, 0.05f, 0};

// Holds one scene with a single trigger volume. A test calls `LoadWith` first, because the rig and
// `volume` are null until the scene has been built, and then walks the player through with
// `Visit`.
class TriggerTest : public ::testing::Test {
  protected:
    // One trigger volume away from the start, and the scene loaded with the start delay over.
    gw::GameObject& LoadWith(const char* name, const char* tag, bool skipDelay = true) {
        // Must be set before `Load`, which calls it while the scene is being built.
        scene.extra = [this, name, tag](gw::Scene& s) {
            volume = &PlayerTestScene::Volume(s, name, tag, kVolumeAt);
        };
        scene.Load();
        // Setting the flag directly ends the start delay at once, so the tests need not play the
        // first second.
        if (skipDelay) scene.rig.proccessPlayer->CheckDelay = true;
        return *volume;
    }
    // Steps into the volume and out again.
    void Visit() {
        // The frames after each teleport let the physics notice the entry and then the exit.
        // Without the way out, a second `Visit` would not be a new entry.
        scene.Teleport(kInside);
        scene.rt.Frames(3);
        scene.Teleport(kAway);
        scene.rt.Frames(3);
    }
    gw::Engine& engine() { return scene.rt.engine(); }
    int Events() {
        const gw::OfflineAnalytics* a = ServicesOf(engine()).offlineAnalytics();
        return a ? static_cast<int>(a->events().size()) : -1;
    }

    PlayerTestScene scene;
    gw::GameObject* volume = nullptr;
};

}  // namespace

TEST(ProccessPlayerNames, NumbersCarriedByNames) {
    using P = ProccessPlayer;
    // `TrailingDigit` looks at the last character alone, so "GameWin12" gives 2 and a name ending
    // in a letter gives nothing.
    EXPECT_EQ(P::TrailingDigit("SetCamera4"), 4);
    EXPECT_EQ(P::TrailingDigit("GameWin12"), 2) << "one character only";
    EXPECT_EQ(P::TrailingDigit("SetCamera"), std::nullopt);
    EXPECT_EQ(P::TrailingDigit(""), std::nullopt);
    // A save point needs two digits at the very end: "LSave_07" gives 7, but "Save_7" ends in "_7"
    // and gives nothing.
    EXPECT_EQ(P::SavePointNumber("LSave_07"), 7);
    EXPECT_EQ(P::SavePointNumber("Save_11"), 11);
    EXPECT_EQ(P::SavePointNumber("Save_7"), std::nullopt);
    EXPECT_EQ(P::SavePointNumber("7"), std::nullopt);
    // An area needs the "BoxP" prefix with two digits right behind it. What follows them is
    // ignored, so "BoxP03_upper" is still area 3.
    EXPECT_EQ(P::AreaNumber("BoxP12"), 12);
    EXPECT_EQ(P::AreaNumber("BoxP03_upper"), 3);
    EXPECT_EQ(P::AreaNumber("BoxP1"), std::nullopt);
    EXPECT_EQ(P::AreaNumber("Box12"), std::nullopt);
    EXPECT_EQ(P::AreaNumber("BoxPx1"), std::nullopt);
}

TEST_F(TriggerTest, VolumesAreIgnoredForTheFirstSecond) {
    gw::GameObject& save = LoadWith("Save_04", "PointSave", false);
    // The player steps in at about 0.4 s and is still inside at 1.4 s, after the delay has ended.
    // The entry was passed over and is not made up for later, so only leaving and coming back
    // fires the save point.
    scene.rt.AdvanceSeconds(0.4);
    scene.Teleport(kInside);
    scene.rt.AdvanceSeconds(1.0);
    EXPECT_TRUE(scene.rig.proccessPlayer->CheckDelay);
    EXPECT_TRUE(save.activeSelf()) << "standing inside when the delay ends does not fire";
    EXPECT_EQ(Pref::GetCheckSave(engine()), 0);
    scene.Teleport(kAway);
    scene.rt.Frames(3);
    Visit();
    EXPECT_FALSE(save.activeSelf());
    EXPECT_EQ(Pref::GetPointSave(engine()), 4);
}

// Points 1 to 9 in the table store their number and set "CheckSave"; an "LSave" name stores the
// number as the chapter to load as well. Points 10 and 11 leave "PointSave" and "CheckSave" alone,
// so the 2 planted beforehand is still there, though "LSave_10" does store its chapter. Each
// volume switches itself off, whichever of these it does.
TEST(ProccessPlayerSavePoints, WhatEachSavePointStores) {
    struct Case {
        const char* name;
        int pointSave;
        int checkSave;
        int loadChapter;
        const char* label;  // the progress event, or null
    };
    // Before each: "PointSave" 2, "CheckSave" 0, "PointLoadChapter" 0.
    const Case cases[] = {
        {"Save_01", 1, 1, 0, "PlayGame_1_1"}, {"Save_04", 4, 1, 0, nullptr},
        {"LSave_03", 3, 1, 3, nullptr},       {"LSave_05", 5, 1, 5, "PlayGame_2_2"},
        {"Save_06", 6, 1, 0, nullptr},        {"Save_09", 9, 1, 0, "PlayGame_3_6"},
        {"Save_10", 2, 0, 0, "PlayGame_3_7"}, {"LSave_10", 2, 0, 10, "PlayGame_3_7"},
        {"Save_11", 2, 0, 0, "PlayGame_3_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTestScene scene;
        gw::GameObject* save = nullptr;
        scene.extra = [&](gw::Scene& s) {
            save = &PlayerTestScene::Volume(s, c.name, "PointSave", kVolumeAt);
        };
        gw::Engine& e = scene.rt.engine();
        Pref::SetPointSave(e, 2);
        scene.Load();
        scene.rig.proccessPlayer->CheckDelay = true;
        const gw::OfflineAnalytics* a = ServicesOf(e).offlineAnalytics();
        ASSERT_NE(a, nullptr);
        // Counting from here leaves out events recorded while the scene loaded.
        const size_t before = a->events().size();
        scene.Teleport(kInside);
        scene.rt.Frames(3);
        EXPECT_EQ(Pref::GetPointSave(e), c.pointSave);
        EXPECT_EQ(Pref::GetCheckSave(e), c.checkSave);
        EXPECT_EQ(Pref::GetPointLoadChapter(e), c.loadChapter);
        EXPECT_FALSE(save->activeSelf());
        // This has to be an assertion that stops the case, since `back()` below is meaningful only
        // if the event was really added.
        ASSERT_EQ(a->events().size(), before + (c.label ? 1 : 0));
        if (c.label) {
            EXPECT_EQ(a->events().back().name, c.label);
        }
    }
}

// The last two characters are "_A", which hold no number. The volume stays active and nothing is
// stored.
TEST_F(TriggerTest, ASavePointWithoutItsDigitsIsLoggedAndSkipped) {
    gw::LogCapture log;
    gw::GameObject& save = LoadWith("Save_A", "PointSave");
    Visit();
    EXPECT_TRUE(log.Contains("Save_A"));
    EXPECT_TRUE(save.activeSelf());
    EXPECT_EQ(Pref::GetCheckSave(engine()), 0);
}

// A cue that fires changes its tag to "none", and that is what keeps it from firing again. While
// `CheckDrone` is false the tag is left as it is, so the same volume can still fire on a later
// entry.
TEST_F(TriggerTest, CameraCueWaitsForTheDroneThenFiresOnce) {
    gw::GameObject& cue = LoadWith("SetCamera5", "SetCamera");
    PlayerMovement& pm = *scene.rig.playerMovement;
    Visit();
    EXPECT_EQ(cue.tag(), "SetCamera") << "armed until the drone is available";
    EXPECT_TRUE(pm.canMove);

    scene.gc->CheckDrone = true;
    Visit();
    EXPECT_EQ(cue.tag(), "none");
    EXPECT_FALSE(pm.canMove);
    EXPECT_TRUE(scene.rig.setCam->moveCamPath);
    // A little more than the cue's 2 s, so that the release has surely run.
    scene.rt.AdvanceSeconds(2.1);
    EXPECT_TRUE(pm.canMove) << "cue 5 releases the player after 2 s";
    EXPECT_FALSE(scene.rig.setCam->moveCamPath);

    Visit();
    EXPECT_TRUE(pm.canMove) << "a spent cue does nothing";
}

// "SetCamera" carries no digit and "SetCamera9" one that belongs to no cue. Freezing first and
// looking up the cue afterwards would leave the player stuck, as no release would follow. Each
// name gets a fresh scene, and the fixture's own is not loaded.
TEST_F(TriggerTest, CameraCueWithoutAKnownNumberNeverFreezesThePlayer) {
    for (const char* name : {"SetCamera", "SetCamera9"}) {
        SCOPED_TRACE(name);
        PlayerTestScene fresh;
        gw::GameObject* cue = nullptr;
        fresh.extra = [&](gw::Scene& s) {
            cue = &PlayerTestScene::Volume(s, name, "SetCamera", kVolumeAt);
        };
        fresh.Load();
        fresh.rig.proccessPlayer->CheckDelay = true;
        // With the drone available, the number is the only thing left that can hold the cue back.
        fresh.gc->CheckDrone = true;
        gw::LogCapture log;
        fresh.Teleport(kInside);
        fresh.rt.Frames(3);
        EXPECT_TRUE(log.Contains(name));
        EXPECT_EQ(cue->tag(), "SetCamera");
        EXPECT_TRUE(fresh.rig.playerMovement->canMove);
    }
}

// Digit 1 writes 6 to both the save point and the chapter to load, and sends one event. The tag is
// then "none", so the second visit adds no second event.
TEST_F(TriggerTest, ChapterTwoEndStoresChapterThreeOnce) {
    gw::GameObject& win = LoadWith("GameWin1", "GameWin");
    Visit();
    EXPECT_EQ(win.tag(), "none");
    EXPECT_EQ(Pref::GetPointSave(engine()), 6);
    EXPECT_EQ(Pref::GetPointLoadChapter(engine()), 6);
    EXPECT_EQ(scene.rt.EventCount("WinGame_2"), 1);
    Visit();
    EXPECT_EQ(scene.rt.EventCount("WinGame_2"), 1);
}

// Digit 2 spends the trigger in the same way but leaves the save point at its 0.
TEST_F(TriggerTest, ChapterThreeEndStoresNothing) {
    gw::GameObject& win = LoadWith("GameWin2", "GameWin");
    Visit();
    EXPECT_EQ(win.tag(), "none");
    EXPECT_EQ(Pref::GetPointSave(engine()), 0);
    EXPECT_EQ(scene.rt.EventCount("WinGame_2"), 0);
}

TEST_F(TriggerTest, AreaMarkersSetTheAreaOnEveryEntry) {
    gw::GameObject& marker = LoadWith("BoxP12", "BoxDrone");
    Visit();
    EXPECT_EQ(scene.eventUi->AddressPlayer, 12);
    // Overwritten by hand, so the 12 read after the next visit can only come from a new entry.
    scene.eventUi->AddressPlayer = 3;
    Visit();
    EXPECT_EQ(scene.eventUi->AddressPlayer, 12);
    EXPECT_TRUE(marker.activeSelf());
}

// Marker 12 spans x from -10 to 10 and marker 15 from 5 to 9, so x = 6 is inside both and x = 40
// is inside neither. Unlike a save point, a marker the player already stands in counts once the
// delay ends; one left or switched off before then does not.
TEST(ProccessPlayerAreas, AMarkerStoodInIsEnteredAfterTheFirstSecond) {
    // Marker 12 around the start, marker 15 inside it to the east; other volumes are still
    // ignored in that second (VolumesAreIgnoredForTheFirstSecond).
    constexpr gw::Vec3 kStart{0, 0.05f, 0};
    constexpr gw::Vec3 kBoth{6, 0.05f, 0};
    constexpr gw::Vec3 kOutside{40, 0.05f, 0};
    // The times count from the load, not from the previous step, so a case has to list its steps
    // in rising order.
    struct Step {
        double at;  // seconds after the load
        std::optional<gw::Vec3> moveTo;
        bool switchOff12 = false;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int area;  // once the first second is over
    };
    const Case cases[] = {
        {"starts inside", {}, 12},
        {"starts inside, leaves and comes back", {{0.3, kOutside}, {0.6, kStart}}, 12},
        {"starts inside and leaves", {{0.5, kOutside}}, 0},
        {"starts outside, walks in", {{0.0, kOutside}, {0.5, kStart}}, 12},
        {"the marker is switched off", {{0.5, std::nullopt, true}}, 0},
        {"the last marker entered", {{0.5, kBoth}}, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTestScene scene;
        gw::GameObject* outer = nullptr;
        scene.extra = [&](gw::Scene& s) {
            outer = &PlayerTestScene::Volume(s, "BoxP12", "BoxDrone", {0, 1, 0}, {20, 3, 20});
            PlayerTestScene::Volume(s, "BoxP15", "BoxDrone", {7, 1, 0}, {4, 3, 4});
        };
        scene.Load();
        double now = 0;
        for (const Step& step : c.steps) {
            // Only the difference is played: steps at 0.3 and 0.6 advance by 0.3 s each.
            scene.rt.AdvanceSeconds(step.at - now);
            now = step.at;
            if (step.moveTo) scene.Teleport(*step.moveTo);
            if (step.switchOff12) outer->SetActive(false);
        }
        // `Load` has already played one frame, so this stops at about 0.92 s, just before the
        // delay ends. The 0.2 s further down carries the scene past it.
        scene.rt.AdvanceSeconds(0.9 - now);
        EXPECT_FALSE(scene.rig.proccessPlayer->CheckDelay);
        EXPECT_EQ(scene.eventUi->AddressPlayer, 0) << "nothing counts before the second ends";
        scene.rt.AdvanceSeconds(0.2);
        EXPECT_TRUE(scene.rig.proccessPlayer->CheckDelay);
        EXPECT_EQ(scene.eventUi->AddressPlayer, c.area);
    }
}

// The digit chooses the event for "GameOver" volumes: 2 and 3 have one each, 1 has none.
// "Buff_low" is recognised by its tag and needs no digit in the name.
TEST(ProccessPlayerLoseZones, EventByDigit) {
    struct Case {
        const char* name;
        const char* tag;
        const char* event;
    };
    const Case cases[] = {
        {"GameOver2", "GameOver", "LosedGame_3_4"},
        {"GameOver3", "GameOver", "LosedGame_3_3"},
        {"GameOver1", "GameOver", nullptr},
        {"Buff", "Buff_low", "LosedGame_2_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTestScene scene;
        scene.extra = [&](gw::Scene& s) { PlayerTestScene::Volume(s, c.name, c.tag, kVolumeAt); };
        scene.Load();
        scene.rig.proccessPlayer->CheckDelay = true;
        const gw::OfflineAnalytics* a = ServicesOf(scene.rt.engine()).offlineAnalytics();
        const size_t before = a->events().size();
        scene.Teleport(kInside);
        scene.rt.Frames(3);
        ASSERT_EQ(a->events().size(), before + (c.event ? 1 : 0));
        if (c.event) {
            EXPECT_EQ(a->events().back().name, c.event);
        }
    }
}

TEST_F(TriggerTest, GroundAndFloorTriggers) {
    gw::GameObject& ground = LoadWith("SetPlayer1", "SetPlayer");
    // Both are set to the opposite of the expected result, so the trigger has to write them
    // itself. It stays active and can be used again, unlike the second-floor trigger in the next
    // test.
    scene.gc->IsUp = true;
    scene.gc->idTru = 4;
    Visit();
    EXPECT_FALSE(scene.gc->IsUp);
    EXPECT_TRUE(scene.gc->IsDown);
    EXPECT_EQ(scene.gc->idTru, -1);
    EXPECT_TRUE(ground.activeSelf());
}

TEST_F(TriggerTest, SecondFloorTriggerIsSpentOnEntry) {
    gw::GameObject& floor2 = LoadWith("SetPlayer2", "SetPlayer");
    Visit();
    EXPECT_FALSE(floor2.activeSelf());
}

// ---------------------------------------------------------------------------------------------
// Sequences.

class SequenceTest : public ::testing::Test {
  protected:
    // The platform's top is at -0.1, under the floor's surface at 0, so it does not lift the
    // player at the start. The mark stands at equal x and z distances, which puts it at 45
    // degrees. The pointers are taken after `Load`, because the rig does not exist earlier. The
    // start delay is left running, since the tests start sequences directly instead of through a
    // trigger.
    void SetUp() override {
        scene.extra = [this](gw::Scene& s) {
            platform = &PlayerTestScene::Box(s, "Platform", {0, -0.2f, 0}, {2, 0.2f, 2});
            mark = &s.CreateObject("Mark");
            mark->transform().SetPosition({10, 1.43f, 10});
        };
        scene.Load();
        pp = scene.rig.proccessPlayer;
        pm = scene.rig.playerMovement;
        sc = scene.rig.setCam;
        scene.rt.AdvanceSeconds(0.3);
    }
    PlayerTestScene scene;
    ProccessPlayer* pp = nullptr;
    PlayerMovement* pm = nullptr;
    SetCamControl* sc = nullptr;
    gw::GameObject* platform = nullptr;
    gw::GameObject* mark = nullptr;
};

// Each call waits for its own delay and then writes the flag, without cancelling the others.
// Counted from the start: freeze at 0 with release at 2, freeze at 1 with release at 3, and one
// more freeze asked for at 2.1 that lands at 2.6. The player is therefore free at 2.1, frozen at
// 2.7 and free again at 3.2. `moveCamPath` is written along with `canMove`, as its opposite.
TEST_F(SequenceTest, FreezePairsOverlapAndTheLastOneDecides) {
    pp->StartSequence(pp->ContinueMovePlayer(false, 0));
    pp->StartSequence(pp->ContinueMovePlayer(true, 2));
    scene.rt.Frame();
    EXPECT_FALSE(pm->canMove);
    EXPECT_TRUE(sc->moveCamPath);
    scene.rt.AdvanceSeconds(1);
    // A second pair while the first is pending: the first release still comes at 2 s.
    pp->StartSequence(pp->ContinueMovePlayer(false, 0));
    pp->StartSequence(pp->ContinueMovePlayer(true, 2));
    scene.rt.AdvanceSeconds(1.1);
    EXPECT_TRUE(pm->canMove);
    // A freeze that ends later than a release wins.
    pp->StartSequence(pp->ContinueMovePlayer(false, 0.5f));
    scene.rt.AdvanceSeconds(0.6);
    EXPECT_FALSE(pm->canMove);
    scene.rt.AdvanceSeconds(0.5);
    EXPECT_TRUE(pm->canMove) << "the second pair's release";
    EXPECT_FALSE(sc->moveCamPath);
}

TEST_F(SequenceTest, TurnTowardsATargetAndResumeDraggingOnly) {
    pp->StartSequence(pp->RotationCamera(&mark->transform(), 0, true));
    scene.rt.AdvanceSeconds(1.2);
    // From the player at the origin to (10, _, 10): heading 45 degrees.
    EXPECT_NEAR(sc->tempCamTarget.x, 0.0f, 1e-4);
    EXPECT_NEAR(sc->tempCamTarget.y, 45.0f, 1e-3);
    EXPECT_NEAR(scene.rig.camera0->transform().eulerAngles().y, 45.0f, 0.05f);
    EXPECT_FALSE(sc->moveCamPath) << "dragging resumes";
    EXPECT_FALSE(pm->canMove) << "walking waits for a release";
    // Dragging continues from the turned angles.
    scene.rt.Frame();
    // One more frame lets the drag code apply its own angles. If they had not been brought up to
    // date by the turn, the camera would jump back here.
    EXPECT_NEAR(scene.rig.camera0->transform().eulerAngles().y, 45.0f, 0.05f);
}

// The turn is looked at twice: at 0.5 s the target angles are set but the light is still off, and
// at 1.2 s the turn is over, the light is on and the player can walk.
TEST_F(SequenceTest, TurnWithPitchSwitchesThePlayersLightOn) {
    ASSERT_FALSE(scene.rig.light->activeSelf());
    gw::LogCapture log;
    pp->StartSequence(pp->RotationCameraXY(&mark->transform(), 0, true));
    scene.rt.AdvanceSeconds(0.5);
    // The position is read back instead of assumed, as the player may have settled on the floor.
    // The factor turns radians into degrees. With the player near the origin the yaw is close to
    // 45 and `a` close to 8.1, so the expected pitch target is about -81.9.
    const gw::Vec3 p = scene.rig.player->transform().position();
    const float yaw = std::atan2(10 - p.x, 10 - p.z) * 57.29578f;
    const float a = std::atan2(1.43f - p.y, 10 - p.z) * 57.29578f;
    EXPECT_NEAR(sc->tempCamTarget.y, yaw, 1e-2);
    EXPECT_NEAR(sc->tempCamTarget.x, a - 90, 1e-2);
    EXPECT_TRUE(log.Contains("roa"));
    EXPECT_FALSE(scene.rig.light->activeSelf());
    scene.rt.AdvanceSeconds(0.7);
    EXPECT_TRUE(scene.rig.light->activeSelf());
    EXPECT_TRUE(pm->canMove) << "the turn with callback releases the player";
    // Dragging resumes within the pitch limits.
    EXPECT_GE(sc->tempCamTarget.x, sc->minCamAngle);
    EXPECT_LE(sc->tempCamTarget.x, sc->maxCamAngle);
}

TEST_F(SequenceTest, LookAtKeepsFacingTheTarget) {
    gw::GameObject& holder = scene.map2->gameObject();
    gw::GameObject& head = holder.CreateChild("DauBot2");
    head.transform().SetPosition({-10, 1.43f, 0});
    scene.map2->DauBot2 = &head.transform();
    pp->StartSequence(pp->SetGameOverMap2());
    scene.rt.AdvanceSeconds(1.1);
    EXPECT_TRUE(pp->IsCheckLookat);
    // Moving the head after the turn has finished shows that the camera follows it frame by frame:
    // a single frame is enough to face along -z.
    head.transform().SetPosition({0, 1.43f, -10});
    scene.rt.Frame();
    const gw::Vec3 f = scene.rig.camera0->transform().forward();
    EXPECT_NEAR(f.z, -1.0f, 1e-3);
}

// The player becomes a child of the platform, so it moves by the same 3 units, from about 0 to 3,
// while its own movement is off. After the ride the parent is cleared and the movement comes back
// without a further call.
TEST_F(SequenceTest, LiftRideCarriesThePlayerAndReleasesIt) {
    pp->ProccessSavePoint3(&platform->transform());
    scene.rt.Frame();
    EXPECT_EQ(scene.rig.player->transform().parent(), &platform->transform());
    EXPECT_FALSE(pm->CheckMovePlayer);
    platform->transform().SetPosition({0, 2.8f, 0});
    scene.rt.Frame();
    EXPECT_NEAR(scene.PlayerPos().y, 3.0f, 0.1f) << "carried with the platform";
    scene.rt.AdvanceSeconds(4.6);
    EXPECT_EQ(scene.rig.player->transform().parent(), nullptr);
    EXPECT_TRUE(pm->CheckMovePlayer);
}

// Boarding and leaving are two calls to the same method: one with the platform and false, one with
// no platform and true. The second has to undo the layer, the parent and the movement lock
// together, or the player would stay tied to the lift.
TEST_F(SequenceTest, ElevatorRideChangesTheLayer) {
    const int player = gw::LayerMask::NameToLayer("Player");
    pp->SetMoveElevator(&platform->transform(), 0, false);
    // Read before any frame is played: the layer changes within the call, while the parent and the
    // movement lock are checked one frame later.
    EXPECT_EQ(scene.rig.player->layer(), gw::LayerMask::NameToLayer("NullBox"));
    scene.rt.Frame();
    EXPECT_EQ(scene.rig.player->transform().parent(), &platform->transform());
    EXPECT_FALSE(pm->CheckMovePlayer);
    pp->SetMoveElevator(nullptr, 0, true);
    scene.rt.Frame();
    EXPECT_EQ(scene.rig.player->layer(), player);
    EXPECT_EQ(scene.rig.player->transform().parent(), nullptr);
    EXPECT_TRUE(pm->CheckMovePlayer);
}

// The name carries a valid number, so the tag alone is what keeps this volume from saving.
TEST_F(TriggerTest, AVolumeWhoseTagNamesNoTagIsLoggedAndSkipped) {
    gw::GameObject& save = LoadWith("Save_05", "PointSve");
    // Capturing starts after the load, so the message has to come from the visit itself.
    gw::LogCapture log;
    Visit();
    EXPECT_TRUE(log.Contains("names no tag")) << "the damaged tag is told";
    EXPECT_EQ(Pref::GetPointSave(engine()), 0) << "and nothing is saved";
    EXPECT_TRUE(save.activeSelf());
}
