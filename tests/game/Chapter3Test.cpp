// Chapter three on its real level: the laboratory's pieces, presses, tank, shapes and fridge with
// their restore; the multi-floor elevator; the two-headed turtle; the claw machine and the balloon
// gallery. Each case loads the game scene at a chapter-three save point, with the stored lists a
// case needs written first, and drives the components the way the HUD and the triggers do.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "boot/Pref.h"
#include "enemies/Rua2Dau.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/motion/Animator.h"
#include "engine/motion/PathFollower.h"
#include "engine/motion/WaypointPath.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/services/Services.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/RectTransform.h"
#include "level/GameController.h"
#include "level/Map3.h"
#include "level/MapController.h"
#include "mechanisms/Btn_OpenDoor.h"
#include "mechanisms/ControllerElevator.h"
#include "mechanisms/Items.h"
#include "mechanisms/OpenDoor.h"
#include "player/PlayerMovement.h"
#include "player/ProccessPlayer.h"
#include "puzzles/FlyItem.h"
#include "puzzles/MayDap.h"
#include "puzzles/MoveItemGame4.h"
#include "puzzles/ProccessMap3.h"
#include "puzzles/ProccessMiniGame4.h"
#include "puzzles/ProccessMinigame3_3.h"
#include "puzzles/TuLanh.h"
#include "puzzles/WaterHeal.h"
#include "scenes/AudioHub.h"
#include "scenes/GameSceneBuilders.h"
#include "services/GameServices.h"
#include "testing/TestRuntime.h"
#include "ui/EventUi.h"
#include "ui/PopUpmanager.h"
#include "ui/UiManager.h"

namespace {

// A loaded game scene with its main instances at hand. The engine lives in `rt` and belongs to
// this struct; the raw pointers are borrowed from the scene, so they are good only as long as the
// Lab is and no other scene is loaded over it.
struct Lab {
    gw::TestRuntime rt;
    Map3* map = nullptr;
    ProccessMap3* lab = nullptr;
    EventUi* events = nullptr;
    UiManager* ui = nullptr;

    // `before` writes what the store holds when the scene loads.
    explicit Lab(int point, const std::function<void(gw::Engine&)>& before = {}) {
        gw::Engine& e = rt.engine();
        ServicesOf(e);
        // Pointer presses reach the joystick as on a screen.
        e.ModuleOrCreate<gw::EventSystem>();
        // Set before the scene loads, because the claw cases turn UI rectangles into mouse
        // positions and need a known screen size.
        e.input().SetScreenSize({1280, 720});
        Pref::SetPointSave(e, point);
        Pref::SetCheckSave(e, 1);
        Pref::SetPointLoadChapter(e, 6);
        // Runs after the default save point, check flag and chapter are written, so a case can
        // override them, and before the load, because the restore reads the lists while the scene
        // starts.
        if (before) before(e);
        rt.Register("Playing", 2, [](gw::Scene& s) {
            BuildAudioManagers(s);
            BuildPlayingScene(s);
        });
        rt.Load("Playing");
        rt.Frames(2);
        // Read only after the load and its two frames. `map` stays null when no MapController has
        // come up, and the cases below use it without a check.
        map = MapController::Ins ? MapController::Ins->Map3 : nullptr;
        lab = ProccessMap3::Instance;
        events = EventUi::instance;
        ui = UiManager::ins;
    }

    gw::GameObject& Obj(std::string_view path) {
        gw::GameObject* o = rt.Find(path);
        if (!o) ADD_FAILURE() << "no object " << path;
        static gw::GameObject* none = nullptr;
        return o ? *o : *none;
    }
    // The interact button on `obj`, as the ray's selection and the press make it.
    void Interact(gw::GameObject& obj) {
        // The ASSERT below leaves only this function, so after an object without an Items
        // component the calling case still goes on. The popup is closed at the end; a case that
        // wants to see which popup came up has to set `item` and `idItem` and call ClickInteract
        // itself.
        events->item = obj.GetComponent<gw::Items>();
        ASSERT_NE(events->item, nullptr) << obj.name();
        events->idItem = static_cast<int>(events->item->IdItem);
        events->ClickInteract();
        ClosePopup();
    }
    // Does nothing when no popup is open, which a negative `idPopup` marks, so it can follow a
    // press whether or not that press opened one.
    void ClosePopup() {
        if (PopUpmanager::Instance && PopUpmanager::Instance->idPopup >= 0) events->ClosedPopup();
    }
    int Popup() const { return PopUpmanager::Instance ? PopUpmanager::Instance->idPopup : -1; }
};

// The piece as an object in the level. The same numbering runs through three other lists:
// `lab->ManhRuas` holds ints, `lab->ManhRuasObject` the piece shown in a press, and `ui->ManhRuas`
// its HUD icon. `n` is not range checked.
gw::GameObject& Piece(Lab& w, int n) {
    return *w.map->ManhRuas[static_cast<size_t>(n)];
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Pieces and presses.

TEST(Chapter3Test, OnePieceIsCarriedAtATime) {
    Lab w(6);
    ASSERT_NE(w.lab, nullptr);
    w.Interact(Piece(w, 0));
    EXPECT_TRUE(w.lab->IsGet);
    EXPECT_EQ(w.lab->id, 0);
    // With piece 0 in hand the second pickup has to leave no trace: the carried id stays 0, piece
    // 2 stays in the level and its entry stays 0. SetData, the call under the pickup, also answers
    // false for a third piece.
    w.Interact(Piece(w, 2));
    EXPECT_EQ(w.lab->id, 0);
    EXPECT_TRUE(Piece(w, 2).activeSelf());
    EXPECT_EQ(w.lab->ManhRuas[2], 0);
    EXPECT_FALSE(w.lab->SetData(3));
}

TEST(Chapter3Test, EveryPickupShowsMissionTenAndOffersPopup28) {
    Lab w(6);
    for (int n : {0, 1}) {
        // Pressed by hand and not through Interact, which would close the popup before its number
        // can be read.
        w.events->item = Piece(w, n).GetComponent<gw::Items>();
        w.events->idItem = static_cast<int>(gw::IdItem::ManhRua);
        // The mission goes back to 9 before each pickup, so that entry 10 has to come from this
        // pickup and not from the one before it.
        w.ui->SetUiMission(9);
        w.events->ClickInteract();
        EXPECT_EQ(w.Popup(), 28) << "piece " << n;
        EXPECT_TRUE(w.ui->UiMission[10]->activeSelf());
        w.ClosePopup();
        // Into a machine, so that the next one can be carried.
        w.Interact(w.lab->Maydaps[static_cast<size_t>(n)]->gameObject());
    }
}

TEST(Chapter3Test, AMachineNeedsACarriedPieceAndIsNotTargetedOnceLoaded) {
    Lab w(6);
    MayDap& machine = *w.lab->Maydaps[0];
    // Nothing is carried yet, so the press changes nothing: the machine can still be targeted and
    // its lever cannot. Loading it swaps the two tags, which leaves the lever as the only next
    // step.
    w.Interact(machine.gameObject());
    EXPECT_EQ(machine.gameObject().tag(), "item");
    EXPECT_EQ(machine.canGat->tag(), "none");

    w.Interact(Piece(w, 3));
    w.Interact(machine.gameObject());
    EXPECT_EQ(machine.gameObject().tag(), "none");
    EXPECT_EQ(machine.canGat->tag(), "item");
    // Piece 3 goes into machine 0, so a mix-up of the piece's number with the machine's shows here
    // and in the stored lists below.
    EXPECT_EQ(machine.id, 3);
    EXPECT_FALSE(w.lab->IsGet);
    EXPECT_FALSE(w.ui->ManhRuas[3]->activeSelf());
    EXPECT_TRUE(w.lab->ManhRuasObject[3]->activeSelf());

    // The lever presses: stored, and the tank rises when the press animation ends.
    w.Interact(*machine.canGat);
    EXPECT_EQ(machine.canGat->tag(), "none");
    // One press adds an entry to each of two lists, the piece to one and the machine to the other,
    // each followed by a comma. The restore cases write the same two lists in step.
    EXPECT_EQ(Pref::GetDataRua(w.rt.engine(), 0), "3,");
    EXPECT_EQ(Pref::GetDataMayDap(w.rt.engine(), 0), "0,");
    // The tank does not count the press at once. Its index goes up, and the piece in the press
    // disappears, only after the animation, for which 1.5 s is enough.
    w.rt.AdvanceSeconds(1.5);
    EXPECT_EQ(w.map->WaterHeal->index, 1);
    EXPECT_FALSE(w.lab->ManhRuasObject[3]->activeSelf());
    EXPECT_EQ(w.rt.PlayCount("LayMau"), 1);
}

TEST(Chapter3Test, SixthPressStoresSavePointTenAndPresentsTheWinButton) {
    Lab w(6);
    for (int n = 0; n < 6; ++n) {
        MayDap& machine = *w.lab->Maydaps[static_cast<size_t>(n)];
        // Takes piece n straight into the hand, without its level object. It must answer true,
        // which also shows that the machine of the previous round has emptied the hand.
        ASSERT_TRUE(w.lab->SetData(n));
        w.Interact(machine.gameObject());
        w.Interact(*machine.canGat);
        // Each press gets its full animation before the next, so the tank counts them one by one
        // and the win comes from the sixth.
        w.rt.AdvanceSeconds(1.5);
        w.ClosePopup();
    }
    EXPECT_EQ(w.map->WaterHeal->index, 6);
    // The scene was loaded at save point 6, so the 10 was written by the presses.
    EXPECT_EQ(Pref::GetPointSave(w.rt.engine()), 10);
    EXPECT_EQ(Pref::GetCheckSave(w.rt.engine()), 1);
    EXPECT_EQ(w.map->BtnWin->gameObject().tag(), "DroneMove");
    EXPECT_TRUE(w.ui->UiMission[11]->activeSelf());
    // Once for a win reached by playing; the restore of six finished machines plays it six times
    // instead.
    EXPECT_EQ(w.rt.PlayCount("WinMap"), 1);
}

// ---------------------------------------------------------------------------------------------
// Shapes and the fridge.

TEST(Chapter3Test, ASlotTakesItsShapeOnlyAtCountOne) {
    // Shape 2 restored once and picked up again: count 2.
    Lab w(7, [](gw::Engine& e) { Pref::SetDataTronVuong(e, "2"); });
    // The int at a shape's number counts how often it was taken. The restore has already made it
    // 1, so the SetTronVuong below makes it 2, and the slot, which wants exactly 1, stays open and
    // adds nothing to the fridge.
    EXPECT_EQ(w.lab->TronVuong[2], 1);
    w.lab->SetTronVuong(2);
    EXPECT_EQ(w.lab->TronVuong[2], 2);
    w.Interact(w.Obj("FridgeSlot2"));
    EXPECT_EQ(w.map->tuLanh->index, 0);
    EXPECT_EQ(w.Obj("FridgeSlot2").tag(), "item");

    // The counter-example: shape 4 is picked up once, its count is 1, and its slot takes it,
    // counts it and closes.
    w.Interact(w.Obj("TronVuongObject[4]"));
    w.Interact(w.Obj("FridgeSlot4"));
    EXPECT_EQ(w.map->tuLanh->index, 1);
    EXPECT_EQ(w.Obj("FridgeSlot4").tag(), "none");
}

TEST(Chapter3Test, TheSetUpNowRewardLeavesTheSlotOpenSoTheFridgeCountsTwice) {
    Lab w(6);
    w.events->item = w.Obj("TronVuongObject[3]").GetComponent<gw::Items>();
    w.events->idItem = static_cast<int>(gw::IdItem::TronVuong);
    // Called directly so that popup 37 stays open while its number and its reward name are read.
    w.events->ClickInteract();
    EXPECT_EQ(w.Popup(), 37);
    EXPECT_EQ(PopUpmanager::Instance->WatchAdsPopUp, "SetUpNow");
    w.ClosePopup();
    w.lab->SetUpNow();
    // The reward fills the fridge for the shape taken last, here 3, but leaves the slot's tag at
    // "item". The press on that slot then counts the same shape again, so one shape brings the
    // index to 2.
    EXPECT_EQ(w.map->tuLanh->index, 1);
    EXPECT_EQ(w.Obj("FridgeSlot3").tag(), "item");
    w.Interact(w.Obj("FridgeSlot3"));
    EXPECT_EQ(w.map->tuLanh->index, 2);
    EXPECT_EQ(w.ui->count, 3);
}

TEST(Chapter3Test, TheFullFridgeOpensAndMakesItsContentUsable) {
    Lab w(6);
    for (int i = 0; i < 5; ++i) {
        w.Interact(w.Obj("TronVuongObject[" + std::to_string(i) + "]"));
        w.Interact(w.Obj("FridgeSlot" + std::to_string(i)));
    }
    // The fridge's opening is looked at a frame after the fifth shape went in, so that its update
    // has had a chance to see the full count.
    w.rt.Frames(1);
    EXPECT_EQ(w.map->tuLanh->index, 5);
    EXPECT_EQ(w.map->tuLanh->animator->GetInteger("status"), 1);
    EXPECT_EQ(w.map->tuLanh->SetGame->tag(), "item");
    EXPECT_FALSE(w.ui->TronVuongUi->activeSelf());
}

TEST(Chapter3Test, SetUpNowWithNoShapeTakenFillsNothing) {
    Lab w(6);
    // The reward depends on a shape having been picked up before. On a fresh level there is none,
    // so the fridge has to stay at 0 and not fill some default slot.
    w.lab->SetUpNow();
    EXPECT_EQ(w.map->tuLanh->index, 0);
}

// ---------------------------------------------------------------------------------------------
// The restore.

TEST(Chapter3Test, MoreThanSixStoredPressesGiveATankIndexOfSix) {
    Lab w(10, [](gw::Engine& e) {
        for (const char* m : {"0", "1", "2", "3", "4", "5", "0", "1"}) Pref::SetMayDap(e, m);
    });
    // Eight entries are stored, with machines 0 and 1 twice. The index stops at 6 and the level
    // `i` at 0.6, so surplus entries cannot lift the water past full.
    EXPECT_EQ(w.map->WaterHeal->index, 6);
    EXPECT_FLOAT_EQ(w.map->WaterHeal->i, 0.6f);
}

TEST(Chapter3Test, RestoringSixPressesPresentsTheWinOncePerMachine) {
    Lab w(10, [](gw::Engine& e) {
        // Each machine n gets piece n, so every press and every piece in the level is covered by
        // the checks below.
        for (int n = 0; n < 6; ++n) {
            Pref::SetDataRua(e, std::to_string(n));
            Pref::SetMayDap(e, std::to_string(n));
        }
    });
    // The restore runs the win once for each machine it brings back, six here, where the sixth
    // live press plays it once.
    EXPECT_EQ(w.rt.PlayCount("WinMap"), 6);
    EXPECT_TRUE(w.ui->UiMission[11]->activeSelf());
    EXPECT_EQ(w.map->BtnWin->gameObject().tag(), "DroneMove");
    for (MayDap* m : w.lab->Maydaps) EXPECT_EQ(m->gameObject().tag(), "none");
    for (int n = 0; n < 6; ++n) EXPECT_FALSE(Piece(w, n).activeSelf()) << n;
    // The restored machines do not count their animations' ends as presses.
    w.rt.AdvanceSeconds(2);
    // Two seconds are longer than a press takes in the live cases. Were the restored machines to
    // report their animations as presses, the index would have moved by now.
    EXPECT_EQ(w.map->WaterHeal->index, 6);
}

TEST(Chapter3Test, RestoredPiecesBringBackWhatTheirPickupsBrought) {
    Lab w(7, [](gw::Engine& e) {
        Pref::SetDataRua(e, "4");
        Pref::SetMayDap(e, "2");
        Pref::SetDataRua(e, "1");
        Pref::SetMayDap(e, "0");
    });
    // The lists were written in pairs, piece 4 with machine 2 and piece 1 with machine 0. Pieces 4
    // and 1 are therefore gone and machine 2 is spent, while piece 0 and machine 1 are still to be
    // used.
    EXPECT_TRUE(w.lab->Cards->activeSelf());
    EXPECT_FALSE(Piece(w, 4).activeSelf());
    EXPECT_FALSE(Piece(w, 1).activeSelf());
    EXPECT_TRUE(Piece(w, 0).activeSelf());
    EXPECT_EQ(w.lab->Maydaps[2]->gameObject().tag(), "none");
    EXPECT_EQ(w.lab->Maydaps[1]->gameObject().tag(), "item");
    // The light is read after a second, with a small tolerance, and not straight after the load.
    w.rt.AdvanceSeconds(1);
    EXPECT_NEAR(GameController::ins->LightMain->intensity(), 0.8f, 1e-3f);
    EXPECT_TRUE(w.ui->UiMission[10]->activeSelf());
}

TEST(Chapter3Test, RestoredCardDoorsAreOpenWithoutTheirWallsOrCards) {
    Lab w(8, [](gw::Engine& e) {
        Pref::SetDataDoorMap3(e, "0");
        Pref::SetDataDoorMap3(e, "2");
        Pref::SetDataKeyCard(e, std::vector<int>{0, 1, 0, 0, 0});
    });
    w.rt.Frames(2);
    for (int n : {0, 2}) {
        // `OpenDoors` holds the card readers and `Doors` the doors themselves; a reader reaches
        // its door through its own `OpenDoor`.
        const Btn_OpenDoor& c = *w.map->OpenDoors[static_cast<size_t>(n)];
        EXPECT_TRUE(c.Open) << n;
        EXPECT_EQ(c.gameObject().tag(), "none");
        EXPECT_EQ(c.OpenDoor->animator->GetInteger("status"), OpenDoor::kOpen);
        EXPECT_FALSE(c.OpenDoor->walls->activeSelf());
        // Doors and cards are numbered in opposite directions: door n is opened by card 4 - n, so
        // door 0 hides card 4 and door 2 hides card 2.
        EXPECT_FALSE(w.map->KeyCards[static_cast<size_t>(4 - n)]->activeSelf());
    }
    // Door 1 was not stored and stays shut behind its walls. Holding card 1 does not open it,
    // since its own card is 4 - 1 = 3.
    EXPECT_FALSE(w.map->OpenDoors[1]->Open);
    EXPECT_TRUE(w.map->Doors[1]->walls->activeSelf());
    // The held card (colour 1) is counted and hidden.
    EXPECT_EQ(GameController::ins->card[1], 1);
    EXPECT_FALSE(w.map->KeyCards[1]->activeSelf());
    EXPECT_TRUE(w.map->KeyCards[0]->activeSelf());
}

// A damaged store can hold any int in the lists: the restore skips the entries that point at
// nothing (an int's extremes included, which once overflowed the card lookup) and still restores
// the real ones.
TEST(Chapter3Test, RestoreSkipsListEntriesThatPointAtNothing) {
    Lab w(8, [](gw::Engine& e) {
        // Each value breaks the 4 - n card lookup in its own way: -1 gives 5, just past the last
        // card, 99 gives -95, and 4 minus the smallest int does not fit in an int.
        for (const char* n : {"-2147483648", "2147483647", "-1", "99"}) {
            Pref::SetDataDoorMap3(e, n);
            Pref::SetDataRua(e, n);
            Pref::SetMayDap(e, n);
            Pref::SetDataTronVuong(e, n);
        }
        // The real entry comes last, so the restore has to step over the bad ones and go on;
        // stopping at the first would leave door 2 shut.
        Pref::SetDataDoorMap3(e, "2");
    });
    w.rt.Frames(2);
    for (size_t n = 0; n < w.map->OpenDoors.size(); ++n)
        EXPECT_EQ(w.map->OpenDoors[n]->Open, n == 2) << n;
    // Door 2 belongs to card 4 - 2 = 2, so here both carry the same number.
    EXPECT_FALSE(w.map->KeyCards[2]->activeSelf());
    EXPECT_TRUE(w.map->Doors[1]->walls->activeSelf());
}

// ---------------------------------------------------------------------------------------------
// The elevator.

namespace {
// The elevator on a fresh level, with the cabin at floor 0. The members are initialised in the
// order they are declared and each reference is taken from the one above, so `w` must stay first
// and `pm` last.
struct Ride {
    Lab w{6};
    ControllerElevator& e = *w.map->Elevator;
    gw::PathFollower& pm = *e.pm;

    // Asks for a floor and closes the popup an accepted press opens, so that the ride goes on. The
    // answer is kept first because it belongs to SetMove; a refused press gives false.
    bool Press(int floor) {
        const bool ok = e.SetMove(floor);
        w.ClosePopup();
        return ok;
    }
    // Runs until the cabin has stopped at a floor.
    bool Arrive(double limit = 15) {
        w.rt.Frames(1);
        // The limit, in seconds, turns a cabin that does not stop into a failed assertion in the
        // case and not an endless loop.
        return w.rt.RunUntil([this] { return !e.SetMoveEle; }, limit);
    }
    // Floor 0 lies on path 2, at waypoint 4. The other floors lie on path 1, each at the waypoint
    // index that `SetPointPauses` holds for it.
    gw::Vec3 Stop(int floor) const {
        return floor == 0
                   ? e.pathManager2->WaypointPosition(4)
                   : e.pathManager1->WaypointPosition(e.SetPointPauses[static_cast<size_t>(floor)]);
    }
};
}  // namespace

TEST(Chapter3Test, ElevatorLeavingFloorZeroGoesOnPastTheJunctionToItsFloor) {
    Ride r;
    ASSERT_TRUE(r.Press(3));
    ASSERT_TRUE(r.Arrive());
    // The ride begins at floor 0, which is on path 2, and has to end on path 1: reaching the
    // junction between them is not an arrival.
    EXPECT_TRUE(r.e.OnPath1());
    EXPECT_LT(gw::math::Distance(r.e.transform().position(), r.Stop(3)), 0.01f);
    EXPECT_TRUE(r.pm.isPaused());
    // The next button is accepted.
    EXPECT_TRUE(r.Press(5));
    ASSERT_TRUE(r.Arrive());
    EXPECT_LT(gw::math::Distance(r.e.transform().position(), r.Stop(5)), 0.01f);
}

TEST(Chapter3Test, ElevatorFirstPressLampsAndDestination) {
    Ride r;
    // On a fresh cabin lamp 0 is lit. A press must put it out and light the chosen floor's lamp,
    // on both sets of meshes.
    EXPECT_EQ(r.e.mesh1[0]->GetMaterial(0), r.e.MaterialsEnable[0].get());
    ASSERT_TRUE(r.Press(2));
    EXPECT_EQ(r.e.SetPointPause, r.e.SetPointPauses[2]);
    EXPECT_EQ(r.e.mesh1[0]->GetMaterial(0), r.e.MaterialsDisable[0].get());
    EXPECT_EQ(r.e.mesh2[0]->GetMaterial(0), r.e.MaterialsDisable[0].get());
    EXPECT_EQ(r.e.mesh1[2]->GetMaterial(0), r.e.MaterialsEnable[2].get());
    EXPECT_EQ(r.e.mesh2[2]->GetMaterial(0), r.e.MaterialsEnable[2].get());
    EXPECT_EQ(r.w.rt.engine().time().timeScale, 1.0f);
}

TEST(Chapter3Test, ElevatorDirections) {
    struct Case {
        int from, to;
        bool backward;
    };
    // All three rides go to a lower number, yet 5 to 1 runs forward while 4 to 1 runs backward.
    // The direction therefore cannot be worked out from which floor number is larger.
    for (const Case& c : {Case{4, 1, true}, Case{5, 1, false}, Case{3, 2, true}}) {
        Ride r;
        // A new Ride stands at floor 0, so it is first sent to `from`; only the second press is
        // the one under test.
        ASSERT_TRUE(r.Press(c.from));
        ASSERT_TRUE(r.Arrive());
        ASSERT_TRUE(r.Press(c.to));
        EXPECT_EQ(r.pm.reverse(), c.backward) << c.from << " to " << c.to;
        // The second leg must start from the waypoint of the floor being left, or the cabin would
        // jump when it sets off.
        EXPECT_EQ(r.pm.startPoint, r.e.SetPointPauses[static_cast<size_t>(c.from)]);
        ASSERT_TRUE(r.Arrive());
        EXPECT_LT(gw::math::Distance(r.e.transform().position(), r.Stop(c.to)), 0.01f);
    }
}

TEST(Chapter3Test, ElevatorFromFiveToZeroRunsForwardThenAlongPathTwo) {
    Ride r;
    ASSERT_TRUE(r.Press(5));
    ASSERT_TRUE(r.Arrive());
    ASSERT_TRUE(r.Press(0));
    EXPECT_FALSE(r.pm.reverse());
    bool sawPath2 = false;
    // The condition also records whether path 2 was seen, since it is looked at all through the
    // ride. The result of RunUntil is not used; the distance check below tells whether the cabin
    // got there.
    r.w.rt.RunUntil(
        [&] {
            sawPath2 = sawPath2 || r.e.OnPath2();
            return !r.e.SetMoveEle;
        },
        20);
    EXPECT_TRUE(sawPath2);
    EXPECT_TRUE(r.e.OnPath2());
    EXPECT_LT(gw::math::Distance(r.e.transform().position(), r.Stop(0)), 0.01f);
}

TEST(Chapter3Test, ElevatorRefusals) {
    Ride r;
    // A fresh cabin stands at floor 0.
    EXPECT_FALSE(r.Press(0));
    ASSERT_TRUE(r.Press(2));
    // On its floor-0 leg, then travelling on path 1.
    EXPECT_FALSE(r.Press(4));
    // Waits for the cabin to pass from path 2 to path 1, then two frames more, so that the refusal
    // is tried while it is under way there and not at the switch itself.
    r.w.rt.RunUntil([&] { return r.e.OnPath1(); }, 5);
    r.w.rt.Frames(2);
    EXPECT_FALSE(r.Press(4));
    ASSERT_TRUE(r.Arrive());
    // The current floor again.
    EXPECT_FALSE(r.Press(2));
    // The cases here ride between floors 0 and 5, and 9 is outside them; it has to be refused like
    // a busy cabin, without a move.
    EXPECT_FALSE(r.Press(9));
    // Accepted straight after two refusals, which shows that a refused press leaves the cabin
    // ready for the next one.
    ASSERT_TRUE(r.Press(0));
    ASSERT_TRUE(r.Arrive(20));
    // Floor 0 while on path 2.
    EXPECT_FALSE(r.Press(0));
}

TEST(Chapter3Test, ElevatorIsSilentWithSoundOff) {
    Ride r;
    Pref::SetSfx(r.w.rt.engine(), false);
    // SetMove is called directly here and the popup closed by hand, so both moments that could
    // start the sound, the departure and the closing, happen with sound off. The PauseAu call
    // after them must not start it either.
    ASSERT_TRUE(r.e.SetMove(1));
    r.w.events->ClosedPopup();
    EXPECT_FALSE(r.e.aus->isPlaying());
    r.e.PauseAu(true);
    EXPECT_FALSE(r.e.aus->isPlaying());
}

TEST(Chapter3Test, ElevatorSoundPausesForItsPopupAndResumesWhenItCloses) {
    Ride r;
    // Not through Press, which would close the popup before the paused state can be seen.
    ASSERT_TRUE(r.e.SetMove(1));
    EXPECT_EQ(r.w.Popup(), ControllerElevator::kPopUpElevator);
    EXPECT_TRUE(r.e.aus->isPaused());
    r.w.events->ClosedPopup();
    EXPECT_FALSE(r.e.aus->isPaused());
    EXPECT_TRUE(r.e.aus->isPlaying());
}

TEST(Chapter3Test, ElevatorSpeedUpLastsFifteenSecondsThenSetsTen) {
    Ride r;
    // A speed that is neither 20 nor 10, so the end of the case can tell that the boost finishes
    // by setting 10 and does not bring the earlier speed back.
    r.pm.speed = 3;
    r.e.StartSequence(r.e.SetSpeed());
    // The boost applies as soon as the sequence starts, before any frame runs. At 14.9 s it still
    // holds and at 15.1 s it is over.
    EXPECT_FLOAT_EQ(r.pm.speed, 20);
    r.w.rt.AdvanceSeconds(14.9);
    EXPECT_FLOAT_EQ(r.pm.speed, 20);
    r.w.rt.AdvanceSeconds(0.2);
    EXPECT_FLOAT_EQ(r.pm.speed, 10);
}

TEST(Chapter3Test, ElevatorCarriesThePlayerInsideAndLetsGoAtTheFloor) {
    Ride r;
    gw::Transform& player = GameController::ins->ProccessPlayer->transform();
    player.SetPosition(r.w.rt.Find("CabinSpot")->transform().position());
    // The cabin needs a moment to notice the player standing in it; only a player it has noticed
    // is made its child for the ride.
    r.w.rt.AdvanceSeconds(0.2);
    ASSERT_TRUE(r.e.IsPlayr);
    ASSERT_TRUE(r.Press(1));
    r.w.rt.Frames(2);
    EXPECT_EQ(player.parent(), &r.e.transform());
    ASSERT_TRUE(r.Arrive());
    r.w.rt.Frames(2);
    // The player must be let go at the floor, or the next ride would drag along someone who has
    // walked out. The height check shows that the player was carried up with the cabin and not
    // left behind.
    EXPECT_EQ(player.parent(), nullptr);
    EXPECT_NEAR(player.position().y, r.Stop(1).y, 0.3f);
}

// ---------------------------------------------------------------------------------------------
// The two-headed turtle.

namespace {
// Lets a case hand the player's collider straight to the turtle's trigger, so a touch happens at
// an exact moment without moving either of them.
gw::Collider& PlayerCollider() {
    return *GameController::ins->ProccessPlayer->gameObject().GetComponent<gw::Collider>();
}
}  // namespace

TEST(Chapter3Test, TurtleIsHarmlessDuringItsEntranceAndAfterACatch) {
    Lab w(10);
    Rua2Dau& rua = *w.map->rua;
    w.map->ConRua->SetActive(true);
    // The entrance ends at about 4 s. A touch at 3.9 s is ignored, with no game over at 3.95 s,
    // and by 4.25 s the turtle is running.
    w.rt.AdvanceSeconds(3.9);
    EXPECT_FALSE(rua.Run);
    rua.OnTriggerEnter(PlayerCollider());
    w.rt.AdvanceSeconds(0.05);
    EXPECT_FALSE(w.ui->GameOverUi->activeSelf());
    EXPECT_EQ(w.map->CuaWIn->animator->GetInteger("status"), OpenDoor::kOpen);
    w.rt.AdvanceSeconds(0.3);
    ASSERT_TRUE(rua.Run);
    EXPECT_TRUE(w.ui->UiMission[12]->activeSelf());
    EXPECT_NEAR(rua.transform().localScale().x, 2.0f, 1e-4f);

    rua.OnTriggerEnter(PlayerCollider());
    EXPECT_FALSE(rua.Run);
    EXPECT_FALSE(rua.Agent->enabled());
    // The catch before this one has already stopped the run, so a second touch must not start
    // another attack. The attack sound is counted once below, and the game over shows within the 3
    // s.
    rua.OnTriggerEnter(PlayerCollider());
    w.rt.AdvanceSeconds(3);
    EXPECT_TRUE(w.ui->GameOverUi->activeSelf());
    EXPECT_EQ(w.rt.PlayCount("QuaiTanCong"), 1);
    EXPECT_EQ(rua.animator->GetInteger("status"), Rua2Dau::kAttack);
}

TEST(Chapter3Test, StopRunBeforeTheEntranceEndsIsOverridden) {
    Lab w(10);
    Rua2Dau& rua = *w.map->rua;
    w.map->ConRua->SetActive(true);
    w.rt.AdvanceSeconds(1);
    // Comes 1 s into the entrance, which goes on regardless and switches the run and the agent on
    // when it ends, before the check at 4.5 s. The same call after that point does hold.
    rua.StopRun();
    w.rt.AdvanceSeconds(3.5);
    EXPECT_TRUE(rua.Run);
    EXPECT_TRUE(rua.Agent->enabled());
    rua.StopRun();
    EXPECT_FALSE(rua.Run);
    EXPECT_EQ(rua.animator->GetInteger("status"), Rua2Dau::kStand);
}

// ---------------------------------------------------------------------------------------------
// The claw machine.

namespace {
// The claw machine, entered and ready to steer. The references are taken from `w` and from each
// other, so the order of the members matters as it does in Ride.
struct Claw {
    Lab w{8};
    ProccessMinigame3_3& claw = *w.map->MiniGame3;
    gw::FloatingJoystick& stick = *claw.joystick;
    gw::Vec2 centre{};
    gw::Vec2 radius{};

    Claw() {
        // The scene's fade-in lies over the screen for its first 4 s.
        w.rt.AdvanceSeconds(4.5);
        w.events->ControllerMap3();
        // The entry needs this time before the claw takes the stick, and the stick's rectangles
        // are measured only after it.
        w.rt.AdvanceSeconds(0.6);
        gw::RectTransform* area = stick.gameObject().GetComponent<gw::RectTransform>();
        centre = area->ScreenRect().center();
        // The pad's half size is the stick's full throw. Without a background picture the whole
        // touch area serves as the pad.
        gw::RectTransform* pad = stick.background() ? stick.background() : area;
        radius = pad->ScreenRect().size() * 0.5f;
    }
    // Holds the stick at (h, v) for `seconds`, then lets go.
    void Hold(float h, float v, double seconds) {
        gw::Input& in = w.rt.engine().input();
        in.SetMousePosition(centre);
        in.SetMouseButton(0, true);
        // The press needs a frame of its own at the centre. The later move then counts as a push
        // away from it; pressing at the far point directly would put the start of the drag there.
        w.rt.Frames(1);
        in.SetMousePosition(centre + gw::Vec2{h, v} * radius);
        // The button is still down on return, so a case can look at the tilt and at `IsRun` while
        // the stick is held. Release ends the hold, and its two frames let the claw see it.
        w.rt.AdvanceSeconds(seconds);
    }
    void Release() {
        w.rt.engine().input().SetMouseButton(0, false);
        w.rt.Frames(2);
    }
    gw::Vec3 At() const { return claw.TayCam->transform().position(); }
};
}  // namespace

TEST(Chapter3Test, ClawEntersOnItsCameraAndSteersWithTilt) {
    Claw c;
    EXPECT_TRUE(c.claw.IsMove);
    EXPECT_TRUE(GameController::ins->cameras[14]->activeSelf());
    EXPECT_FALSE(GameController::ins->playerMovement->canMove);
    EXPECT_TRUE(c.w.ui->Btn_ExistMiniGame3->activeSelf());
    EXPECT_LT(gw::math::Distance(c.claw.transform().position(), ProccessMinigame3_3::kPlayPosition),
              1e-4f);
    const gw::Vec3 start = c.At();
    c.Hold(1, 0, 0.25);
    // A full push to the right moves the claw toward lower z at about 10 units a second: 0.25 s
    // give 2.5, with some room for the frames at either end. x must not drift.
    EXPECT_NEAR(c.At().z, start.z - 2.5f, 0.3f);
    EXPECT_NEAR(c.At().x, start.x, 1e-3f);
    const gw::Vec3 tilt = c.claw.CongTac->transform().eulerAngles();
    // Euler angles are read as 0 to 360, so 320 is a lean of 40 degrees the other way.
    EXPECT_NEAR(tilt.x, 320, 0.5f);
    EXPECT_NEAR(tilt.z, 14, 0.5f);
    EXPECT_FALSE(c.claw.Joy->activeSelf());
    EXPECT_TRUE(c.claw.IsRun);
    c.Release();
    EXPECT_FALSE(c.claw.IsRun);
    EXPECT_TRUE(c.claw.Joy->activeSelf());
}

TEST(Chapter3Test, ClawStaysInsideItsLimits) {
    Claw c;
    // Two seconds at full push are long enough to run into both limits of one corner, and the
    // second hold goes to the opposite one. The claw has to rest exactly on the limits, and its
    // height must not change on the way.
    c.Hold(1, -1, 2);
    EXPECT_FLOAT_EQ(c.At().z, c.claw.minCamAngleZ);
    EXPECT_FLOAT_EQ(c.At().x, c.claw.minCamAngleX);
    c.Release();
    c.Hold(-1, 1, 2);
    EXPECT_FLOAT_EQ(c.At().z, c.claw.maxCamAngleZ);
    EXPECT_FLOAT_EQ(c.At().x, c.claw.maxCamAngleX);
    EXPECT_FLOAT_EQ(c.At().y, ProccessMinigame3_3::kClawUp);
}

TEST(Chapter3Test, ClawGrabGoesDownWaitsAndComesBackOnlyOnce) {
    Claw c;
    c.claw.GetJoy();
    EXPECT_FALSE(c.claw.IsMove);
    // A second press during the grab is ignored. If it started another, the sound would be counted
    // twice and the heights below would be out of step: down at 1.1 s, still down at 1.5 s, up
    // again at 2.7 s.
    c.claw.GetJoy();
    c.w.rt.AdvanceSeconds(1.1);
    EXPECT_NEAR(c.At().y, ProccessMinigame3_3::kClawDown, 1e-3f);
    c.w.rt.AdvanceSeconds(0.4);
    EXPECT_NEAR(c.At().y, ProccessMinigame3_3::kClawDown, 1e-3f);
    c.w.rt.AdvanceSeconds(1.2);
    EXPECT_NEAR(c.At().y, ProccessMinigame3_3::kClawUp, 1e-3f);
    EXPECT_TRUE(c.claw.IsMove);
    EXPECT_EQ(c.w.rt.PlayCount("GapLen"), 1);
    // The prize under the claw's start was caught and is held up there.
    EXPECT_GT(Piece(c.w, 5).transform().position().y, 12);
}

TEST(Chapter3Test, ClawDoesNothingWhenOff) {
    Claw c;
    c.w.events->ExistMiniGame3();
    c.w.rt.Frames(2);
    EXPECT_FALSE(c.claw.IsMove);
    EXPECT_TRUE(GameController::ins->playerMovement->canMove);
    // Taken after the exit has settled, so any change from here on could only come from the GetJoy
    // that follows.
    const gw::Vec3 before = c.At();
    c.claw.GetJoy();
    c.w.rt.AdvanceSeconds(1.2);
    EXPECT_LT(gw::math::Distance(c.At(), before), 1e-4f);
    EXPECT_LT(gw::math::Distance(c.claw.transform().position(), ProccessMinigame3_3::kRestPosition),
              1e-4f);
}

TEST(Chapter3Test, ClawLeftDuringAGrabStaysStillUntilEnteredAgain) {
    Claw c;
    c.claw.GetJoy();
    // Half a second in, the claw is still on its way down. A full grab takes up to 2.7 s, so the
    // wait of 2.5 s after the exit covers the rest.
    c.w.rt.AdvanceSeconds(0.5);
    c.w.events->ExistMiniGame3();
    // The grab goes on down and back up; the claw is then still, whatever the joystick does
    // (it walks the character now), and its motor stays silent.
    c.w.rt.AdvanceSeconds(2.5);
    ASSERT_NEAR(c.At().y, ProccessMinigame3_3::kClawUp, 1e-3f);
    EXPECT_FALSE(c.claw.IsMove);
    // The resting place for both halves of the case: the held stick must not move the claw from it
    // while the game is left, and steering is measured from it after the second entry.
    const gw::Vec3 still = c.At();
    c.Hold(1, 1, 1);
    EXPECT_LT(gw::math::Distance(c.At(), still), 1e-4f);
    EXPECT_FALSE(c.claw.IsRun);
    EXPECT_FALSE(c.claw.Joy->activeSelf());
    EXPECT_EQ(c.w.rt.PlayCount("Control0") + c.w.rt.PlayCount("Control1"), 0);
    c.Release();
    // Entered again, it steers.
    c.w.events->ControllerMap3();
    c.w.rt.AdvanceSeconds(0.6);
    EXPECT_TRUE(c.claw.IsMove);
    c.Hold(1, 0, 0.25);
    EXPECT_NEAR(c.At().z, still.z - 2.5f, 0.3f);
    c.Release();
}

TEST(Chapter3Test, ClawEnteredAgainDuringAGrabSteersOnceItIsBackUp) {
    Claw c;
    c.claw.GetJoy();
    c.w.rt.AdvanceSeconds(0.5);
    c.w.events->ExistMiniGame3();
    c.w.rt.AdvanceSeconds(0.2);
    c.w.events->ControllerMap3();
    // Now 0.9 s into the grab. The new entry must neither cut the grab short nor give back the
    // steering early; `IsMove` comes back only when the claw is up.
    c.w.rt.AdvanceSeconds(0.2);
    EXPECT_FALSE(c.claw.IsMove) << "the grab still runs";
    c.claw.GetJoy();  // no second grab on top of the first
    c.w.rt.AdvanceSeconds(2);
    EXPECT_NEAR(c.At().y, ProccessMinigame3_3::kClawUp, 1e-3f);
    EXPECT_TRUE(c.claw.IsMove);
    EXPECT_EQ(c.w.rt.PlayCount("GapLen"), 1);
}

// ---------------------------------------------------------------------------------------------
// The balloon gallery.

namespace {
// The balloon gallery, loaded at save point 9 but not entered yet; a case enters it with
// `events->MiniGame4()` or drives one balloon directly. Balloon 0 carries a bomb and balloon 2
// carries nothing.
struct Gallery {
    Lab w{9};
    ProccessMiniGame4& game = *w.map->MiniGame4;
    MoveItemGame4& balloon(int i) { return *game.moveItemGame4s[static_cast<size_t>(i)]; }
};
}  // namespace

TEST(Chapter3Test, GalleryResumesItsBalloonsOnASecondEntry) {
    Gallery g;
    g.w.events->MiniGame4();
    g.w.rt.AdvanceSeconds(1);
    g.w.events->ExistMiniGame4();
    g.w.rt.Frames(2);
    const gw::Vec3 paused = g.balloon(0).transform().position();
    g.w.rt.AdvanceSeconds(1);
    EXPECT_LT(gw::math::Distance(g.balloon(0).transform().position(), paused), 1e-4f);
    g.w.events->MiniGame4();
    g.w.rt.Frames(1);
    // After one frame the balloon may have moved only a little from where it was paused. A path
    // started afresh would most likely put it further away.
    EXPECT_LT(gw::math::Distance(g.balloon(0).transform().position(), paused), 0.1f);
    EXPECT_TRUE(g.balloon(0).pm->isMoving());
}

TEST(Chapter3Test, GalleryFirstMotionChangeComesAfterThreeSeconds) {
    Gallery g;
    g.w.events->MiniGame4();
    std::vector<float> speeds;
    for (int i = 0; i < 3; ++i) {
        speeds.push_back(g.balloon(i).pm->speed);
    }
    // Leaving after 2 s causes no change at all.
    g.w.rt.AdvanceSeconds(2);
    g.w.events->ExistMiniGame4();
    // Well past the 3 s mark, so a timer left running by the exit would have changed the speeds by
    // now.
    g.w.rt.AdvanceSeconds(5);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(g.balloon(i).pm->speed, speeds[static_cast<size_t>(i)]);
    EXPECT_FALSE(g.game.IsMove);

    // Staying past 3 s: every balloon changes its motion together (the ends of a path turn a
    // balloon round too, so its direction is compared with a moment before).
    g.w.events->MiniGame4();
    // The count starts again with the new entry: nothing has changed at 2.9 s and everything has
    // by 3.1 s. Had the first stay's 2 s been kept, the change would come after one more second.
    g.w.rt.AdvanceSeconds(2.9);
    std::vector<bool> before;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(g.balloon(i).pm->speed, speeds[static_cast<size_t>(i)]);
        before.push_back(g.balloon(i).pm->reverse());
    }
    g.w.rt.AdvanceSeconds(0.2);
    for (int i = 0; i < 3; ++i) {
        const MoveItemGame4& b = g.balloon(i);
        // Either sign is enough, because some motion changes set a new speed and another turns the
        // balloon round.
        EXPECT_TRUE(b.pm->speed != speeds[static_cast<size_t>(i)] ||
                    b.pm->reverse() != before[static_cast<size_t>(i)])
            << "balloon " << i << " after motion change " << g.game.id;
    }
}

TEST(Chapter3Test, BalloonMotionChanges) {
    Gallery g;
    MoveItemGame4& b = g.balloon(1);
    b.SetStart();
    // A known starting speed, different from the 8 and the 5 that changes 1 and 2 lead to, so each
    // step is seen to do its work.
    b.pm->speed = 2;
    b.SetReve(1);
    g.w.rt.AdvanceSeconds(1.1);
    EXPECT_NEAR(b.pm->speed, 8, 1e-3f);
    b.SetReve(2);
    g.w.rt.AdvanceSeconds(1.1);
    EXPECT_NEAR(b.pm->speed, 5, 1e-3f);
    const bool before = b.pm->reverse();
    b.SetReve(3);
    // Change 3 turns the balloon round at once and turns it back by itself within 0.6 s.
    EXPECT_NE(b.pm->reverse(), before);
    g.w.rt.AdvanceSeconds(0.6);
    EXPECT_EQ(b.pm->reverse(), before);
}

TEST(Chapter3Test, ABombSendsItsLossOnceASecondAfterTheHit) {
    Gallery g;
    MoveItemGame4& bomb = g.balloon(0);
    ASSERT_NE(bomb.FlyItem, nullptr);
    ASSERT_TRUE(bomb.FlyItem->IsBom);
    bomb.SetBreak();
    EXPECT_FALSE(bomb.collider->enabled());
    // The collider is already off, so a shot could not hit twice; the second call shows that the
    // bomb also ignores a repeated break. The loss is absent at 0.9 s, sent by 1.2 s, and still
    // counted once at 4.2 s.
    bomb.SetBreak();
    g.w.rt.AdvanceSeconds(0.9);
    EXPECT_EQ(g.w.rt.EventCount("LosedGame_3_6"), 0);
    g.w.rt.AdvanceSeconds(0.3);
    EXPECT_EQ(g.w.rt.EventCount("LosedGame_3_6"), 1);
    g.w.rt.AdvanceSeconds(3);
    EXPECT_EQ(g.w.rt.EventCount("LosedGame_3_6"), 1);
}

TEST(Chapter3Test, ABalloonWithoutCargoOnlyLosesItsShell) {
    Gallery g;
    MoveItemGame4& empty = g.balloon(2);
    ASSERT_EQ(empty.FlyItem, nullptr);
    empty.SetBreak();
    // The shell is cut loose from the balloon and its bodies stop being kinematic, so physics
    // takes the pieces from here.
    EXPECT_EQ(empty.VoBong->parent(), nullptr);
    for (gw::Rigidbody* rb : empty.rbs) EXPECT_FALSE(rb->isKinematic());
    // Twice the second a bomb takes to send its loss, so a loss sent by mistake would have
    // arrived.
    g.w.rt.AdvanceSeconds(2);
    EXPECT_EQ(g.w.rt.EventCount("LosedGame_3_6"), 0);
}
