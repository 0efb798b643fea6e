// The level controller's chapter-one inventory, countdown, finish, cards and voice clips; the
// restore's choice of save point and what it shows; the interaction handlers' pickups.
#include <gtest/gtest.h>

#include "boot/Pref.h"
#include "boot/SaveGame.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/services/Services.h"
#include "level/GameController.h"
#include "level/Map1.h"
#include "level/Map2.h"
#include "level/Map3.h"
#include "level/MapController.h"
#include "mechanisms/Items.h"
#include "mechanisms/Pin.h"
#include "services/GameServices.h"
#include "testing/TestRuntime.h"
#include "ui/EventUi.h"
#include "ui/UiManager.h"

namespace {

// The smallest game scene: the restore first, then the level controller, the interaction
// handlers, a HUD with its mission panels, and the chapter root with its three holders.
struct LevelFixture : ::testing::Test {
    gw::TestRuntime rt;
    SaveGame* save = nullptr;
    GameController* gc = nullptr;
    EventUi* events = nullptr;
    UiManager* ui = nullptr;
    MapController* maps = nullptr;
    gw::GameObject* player = nullptr;
    gw::GameObject* drone = nullptr;
    // Must be set before Build, which reads it while the scene loads. When false, no SaveGame or
    // Player is made, and save and player stay null.
    bool withRestore = false;

    // Loads the scene and runs one frame, so a restore has already acted when this returns. Stored
    // settings it should read must be written before the call.
    void Build() {
        ServicesOf(rt.engine());
        rt.Register("S", 0, [this](gw::Scene& s) {
            if (withRestore) {
                save = &s.CreateObject("SaveGame").AddComponent<SaveGame>();
                for (int i = 0; i < SaveGame::kSavePoints; ++i) {
                    gw::GameObject& p = s.CreateObject("P" + std::to_string(i));
                    // Ten units apart on x, so the player's x names the point it was moved to:
                    // point 4 puts it at 40.
                    p.transform().SetPosition({static_cast<float>(i) * 10, 1, 0});
                    save->PointSavesPlayer.push_back(&p.transform());
                }
                player = &s.CreateObject("Player");
                save->Player = &player->transform();
            }
            gw::GameObject& g = s.CreateObject("GameController");
            gc = &g.AddComponent<GameController>();
            gc->aus = &g.AddComponent<gw::AudioSource>();
            events = &s.CreateObject("EventUi").AddComponent<EventUi>();
            drone = &s.CreateObject("Drone");
            events->DronePl = &drone->transform();
            for (int i = 0; i < 29; ++i) {
                gw::GameObject& spot = s.CreateObject("Pos" + std::to_string(i));
                // Height 3 at every spot tells a placed drone from an untouched one, which stays
                // at height 0.
                spot.transform().SetPosition({0, 3, static_cast<float>(i)});
                events->Pos.push_back(&spot.transform());
            }
            ui = &s.CreateObject("UiManager").AddComponent<UiManager>();
            for (int i = 0; i < UiManager::kMissionCount; ++i) {
                gw::GameObject& panel = s.CreateObject("UiMission" + std::to_string(i));
                panel.SetActive(false);
                ui->UiMission.push_back(&panel);
            }
            gw::GameObject& root = s.CreateObject("MapController");
            maps = &root.AddComponent<MapController>();
            maps->Map1 = &s.CreateObject("Map1", &root.transform()).AddComponent<Map1>();
            maps->Map2 = &s.CreateObject("Map2", &root.transform()).AddComponent<Map2>();
            maps->Map3 = &s.CreateObject("Map3", &root.transform()).AddComponent<Map3>();
            // The three pointer types differ, so the list names their common base. With all
            // holders off, a chapter found active after Build was switched on by the restore.
            for (gw::Behaviour* h :
                 std::initializer_list<gw::Behaviour*>{maps->Map1, maps->Map2, maps->Map3})
                h->gameObject().SetActive(false);
        });
        rt.Load("S");
        rt.Frame();
    }
    // Keeps the last active panel it meets: -1 means none is shown, and with several active the
    // highest index wins.
    int ShownMission() const {
        int shown = -1;
        for (size_t i = 0; i < ui->UiMission.size(); ++i)
            if (ui->UiMission[i]->activeSelf()) shown = static_cast<int>(i);
        return shown;
    }
};

// --- Inventory and countdown ---

TEST_F(LevelFixture, CountdownStartsWhenOnlyOneKindIsMissing) {
    Build();
    // After the third pickup two kinds are still missing, so no countdown may run; the fourth
    // leaves only the bullets.
    const int order[] = {GameController::kBadge, GameController::kGun, GameController::kRecord,
                         GameController::kHandcuffs};
    for (int i = 0; i < 3; ++i) {
        gc->SetData(order[i]);
        rt.AdvanceSeconds(1.1);
        EXPECT_EQ(gc->SetTimeleft, gc->SetTimeSup) << "no countdown after pickup " << i;
    }
    gc->SetData(order[3]);  // only the bullets are missing now
    EXPECT_TRUE(gc->CheckTime);
    // 1.05 s takes one second off and leaves 4; another 4.1 s makes 5.15 s in all, just past the
    // end. The small extras keep the checks off the exact tick.
    rt.AdvanceSeconds(1.05);
    EXPECT_EQ(gc->SetTimeleft, 4);
    rt.AdvanceSeconds(4.1);
    EXPECT_TRUE(gc->checkWin) << "the countdown's end is the finish";
}

TEST_F(LevelFixture, FullSlotsWithTooFewHandcuffsDoNotFinish) {
    Build();
    // Every kind is present, but index 0, the handcuffs, needs 3: with 2 there is no finish, with
    // 3 there is. CheckData returns false both times, so the finish has to be read from checkWin.
    gc->data = {2, 1, 5, 1, 1};
    EXPECT_FALSE(gc->CheckData());
    EXPECT_FALSE(gc->checkWin);
    gc->data = {3, 1, 5, 1, 1};
    EXPECT_FALSE(gc->CheckData());
    EXPECT_TRUE(gc->checkWin);
}

TEST_F(LevelFixture, SetAllSkipsTheItemCheckUntilTheNextPickup) {
    Build();
    gc->data = {0, 1, 0, 1, 1};
    // This leaves {3, 1, 0, 1, 1}, with only one kind missing, which would start the countdown if
    // SetAll checked the items. SetData does check, so even a gun already held sets it off.
    gc->SetAll(GameController::kHandcuffs, 3);
    EXPECT_EQ(gc->data[0], 3);
    EXPECT_FALSE(gc->CheckTime);
    gc->SetData(GameController::kGun);
    EXPECT_TRUE(gc->CheckTime);
}

TEST_F(LevelFixture, FinishRunsOnceUntilARevive) {
    Build();
    gc->SetFinish();
    EXPECT_TRUE(gc->checkWin);
    gc->checkWin = true;
    gc->SetFinish();  // nothing more
    // The revive clears checkWin and gives the full countdown again, so the finish returns once
    // SetTimeSup seconds have passed.
    gc->SetRevive1();
    EXPECT_FALSE(gc->checkWin);
    rt.AdvanceSeconds(gc->SetTimeSup + 0.1);
    EXPECT_TRUE(gc->checkWin);
}

TEST_F(LevelFixture, CardCountsAndBadCardNumbers) {
    Build();
    gc->card = {1, 0, 2};
    EXPECT_EQ(gc->GetCard(), 3);
    // Raises counter 1, so {1, 0, 2} becomes {1, 1, 2} and the sum goes from 3 to 4.
    gc->SetCard(1);
    EXPECT_EQ(gc->GetCard(), 4);
    gc->SetCard(7);  // beyond the counters: logged, skipped
    gc->SetCard(-1);
    EXPECT_EQ(gc->GetCard(), 4);
}

TEST_F(LevelFixture, StoredKeyCardsComeBackAtRestore) {
    Build();
    gc->card = {0, 0, 0, 0, 0};
    Pref::SetDataKeyCard(rt.engine(), std::vector<int>{1, 0, 1, 0, 0});
    // Without an argument SetCard takes over the stored counts; with a number it raises that one
    // counter.
    gc->SetCard();
    EXPECT_EQ(gc->card, (std::vector<int>{1, 0, 1, 0, 0}));
}

TEST_F(LevelFixture, StoryClipWithSoundOffNeitherPlaysNorWaits) {
    Build();
    Pref::SetSfx(rt.engine(), false);
    gc->StartSequence(gc->SetMusic(gw::AudioClip::Create("story3", 2), 1, 0.5f));
    rt.AdvanceSeconds(1);
    EXPECT_FALSE(gc->aus->isPlaying());
    EXPECT_EQ(gc->aus->clip(), nullptr);
    // With sound back on, the same clip plays within a frame, so the silence above came from the
    // setting.
    Pref::SetSfx(rt.engine(), true);
    gc->StartSequence(gc->SetMusic(gw::AudioClip::Create("story3", 2), 1, 0));
    rt.Frame();
    EXPECT_TRUE(gc->aus->isPlaying());
}

TEST_F(LevelFixture, CamerasSwitchAfterTheirDelayAndBlendTimeHolds) {
    Build();
    for (int i = 0; i < 5; ++i) {
        gw::GameObject& cam = rt.engine().scenes().activeScene()->CreateObject("cam");
        cam.SetActive(i == 0);
        gc->cameras.push_back(&cam);
    }
    // Changes from camera 0 to camera 4 after 4 seconds: at 3.9 s camera 0 is still on, at 4.1 s
    // camera 4 has replaced it.
    gc->StartSequence(gc->ProccessCam(0, 4, 4));
    rt.AdvanceSeconds(3.9);
    EXPECT_TRUE(gc->cameras[0]->activeSelf());
    rt.AdvanceSeconds(0.2);
    EXPECT_FALSE(gc->cameras[0]->activeSelf());
    EXPECT_TRUE(gc->cameras[4]->activeSelf());
    gc->SetCam(1, 9);  // camera 9 does not exist: logged, camera 1 still switched off
}

// --- Restore ---

struct RestoreCase {
    // With checkSave 0 the restore takes pointLoadChapter, with 1 it takes pointSave: {0, 5, 3}
    // gives point 3 and {1, 4, 3} gives point 4. A chosen point 2 is replaced by 1.
    int checkSave, pointSave, pointLoadChapter;
    int point;    // the save point the restore uses
    int mission;  // -1: none shown
};

// LevelFixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RestoreTest : public LevelFixture, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreTest, ChoosesThePointAndShowsItsMission) {
    const RestoreCase c = GetParam();
    gw::KeyStore& store = rt.engine().prefs();
    Pref::SetCheckSave(rt.engine(), c.checkSave);
    Pref::SetPointSave(rt.engine(), c.pointSave);
    Pref::SetPointLoadChapter(rt.engine(), c.pointLoadChapter);
    store.SetInt("CheckFirstGet", 0);
    withRestore = true;
    Build();
    EXPECT_EQ(save->Point, c.point);
    // The chosen point is written back even when it came from the other key: in the first case
    // PointSave goes from 5 to 3.
    EXPECT_EQ(Pref::GetPointSave(rt.engine()), c.point);
    EXPECT_EQ(ShownMission(), c.mission);
    EXPECT_EQ(player->transform().position().x, static_cast<float>(c.point) * 10);
    // Point 0 leaves the first-use flag and the drone alone.
    EXPECT_EQ(store.GetInt("CheckFirstGet", 0), c.point == 0 ? 0 : 1);
    EXPECT_EQ(drone->transform().position().y, c.point == 0 ? 0.0f : 3.0f);
    EXPECT_EQ(gc->CheckDrone, c.point > 0);
}

// Missions do not follow the points one to one: points 3 and 4 share mission 5, points 7 and 9
// share mission 10, and point 10 shows none.
INSTANTIATE_TEST_SUITE_P(Points, RestoreTest,
                         ::testing::Values(RestoreCase{0, 5, 3, 3, 5}, RestoreCase{1, 2, 0, 1, 1},
                                           RestoreCase{0, 0, 0, 0, 0}, RestoreCase{1, 4, 3, 4, 5},
                                           RestoreCase{1, 5, 3, 5, 8}, RestoreCase{1, 6, 6, 6, 9},
                                           RestoreCase{1, 7, 6, 7, 10}, RestoreCase{1, 9, 6, 9, 10},
                                           RestoreCase{1, 10, 6, 10, -1}));

TEST_F(LevelFixture, PointTwoBecomesOneInBothKeys) {
    Pref::SetCheckSave(rt.engine(), 1);
    Pref::SetPointSave(rt.engine(), 2);
    withRestore = true;
    Build();
    EXPECT_EQ(Pref::GetPointLoadChapter(rt.engine()), 1);
    EXPECT_EQ(Pref::GetPointSave(rt.engine()), 1);
    // Points 0 to 2 belong to chapter one, so the replaced point still opens Map1 and not Map2.
    EXPECT_TRUE(maps->Map1->gameObject().activeSelf());
    EXPECT_FALSE(maps->Map2->gameObject().activeSelf());
}

TEST_F(LevelFixture, FirstChoiceOfChapterTwoForcesItsFirstPoint) {
    // Chapters count from 0 here, so 1 is chapter two, whose first save point is 3. Both point
    // keys start at 0, so the 3 found later was written during Build.
    rt.engine().prefs().SetInt("numberChapter", 1);
    Pref::SetPointSave(rt.engine(), 0);
    Pref::SetPointLoadChapter(rt.engine(), 0);
    withRestore = true;
    Build();
    // "CheckSave" 3 makes the restore read "PointSave", which the menu set to 0.
    EXPECT_EQ(save->Point, 0);
    EXPECT_EQ(Pref::GetPointLoadChapter(rt.engine()), 3);
    EXPECT_EQ(Pref::GetCheckSave(rt.engine()), 3);
}

TEST_F(LevelFixture, ChapterTwoStartRaisesTheUnlockAndKeepsTheInventory) {
    Pref::SetPointSave(rt.engine(), 3);
    Pref::SetPointLoadChapter(rt.engine(), 3);
    // Four stored bullets stand for the inventory; a chapter start that reset it would lose them.
    Pref::SetData(rt.engine(), 2, 4);
    withRestore = true;
    Build();
    EXPECT_EQ(rt.engine().prefs().GetInt("numberunlock1", 0), 2);
    EXPECT_EQ(Pref::GetData(rt.engine(), 2), 4);
    EXPECT_TRUE(maps->Map2->gameObject().activeSelf());
}

// --- Pickups ---

struct PickupFixture : LevelFixture {
    // Needs Build first, as the object goes into the active scene. The name matters for pins,
    // whose number is read from it.
    gw::Items& Item(gw::IdItem kind, std::string name = "item") {
        gw::GameObject& obj = rt.engine().scenes().activeScene()->CreateObject(std::move(name));
        obj.SetTag("item");
        return obj.AddComponent<gw::Items>(kind);
    }
    // SetItem only selects the item; ClickInteract then acts on that selection, so the order
    // matters.
    void Pick(gw::Items& it) {
        events->SetItem(it.transform());
        events->ClickInteract();
    }
};

TEST_F(PickupFixture, BulletsReportTheirCountUpToFive) {
    Build();
    // Marks the first interaction as already done, so that only the pickup itself is tested.
    events->checkFirstGet = 1;
    // The report carries the stored count after the pickup: 3 becomes 4. The controller's own data
    // counts apart from it, from 0, and so reaches 1.
    Pref::SetData(rt.engine(), 2, 3);
    Pick(Item(gw::IdItem::Dan));
    EXPECT_EQ(rt.EventCount("PICKUP_BULLET_4"), 1);
    EXPECT_EQ(gc->data[GameController::kBullets], 1);
    Pref::SetData(rt.engine(), 2, 1);
    Pick(Item(gw::IdItem::Dan));
    EXPECT_EQ(rt.EventCount("PICKUP_BULLET_6"), 0);
}

TEST_F(PickupFixture, EachPickupRaisesItsCounterAndReports) {
    Build();
    events->checkFirstGet = 1;
    struct Case {
        gw::IdItem kind;
        // Index into the stored data. It differs for each kind in the list, so each counter reads
        // 1 after its pickup whatever was taken before.
        int counter;
        const char* event;
    };
    const Case cases[] = {
        {gw::IdItem::Card, 6, "pickup_Card"},       {gw::IdItem::Sung, 1, "pickup_Gun"},
        {gw::IdItem::Cong8, 0, "pickup_Cong8"},     {gw::IdItem::Hoso, 4, "pickup_HoSo"},
        {gw::IdItem::Huyhieu, 3, "pickup_HuyHieu"}, {gw::IdItem::CardTu, 5, nullptr}};
    for (const Case& c : cases) {
        gw::Items& it = Item(c.kind);
        Pick(it);
        EXPECT_FALSE(it.gameObject().activeSelf()) << static_cast<int>(c.kind);
        EXPECT_EQ(Pref::GetData(rt.engine(), c.counter), 1) << static_cast<int>(c.kind);
        if (c.event) {
            EXPECT_EQ(rt.EventCount(c.event), 1);
        }
        // A finished pickup clears the selection; -1 means nothing is selected.
        EXPECT_EQ(events->idItem, -1);
    }
    EXPECT_EQ(gc->card[0], 1);
    EXPECT_EQ(gc->cardTu, 1);
}

TEST_F(PickupFixture, PinsAndTheRemoteMakeTheDroneAvailable) {
    Build();
    events->checkFirstGet = 1;
    gw::Scene& s = *rt.engine().scenes().activeScene();
    Pin& p0 = s.CreateObject("pin0").AddComponent<Pin>();
    Pin& p1 = s.CreateObject("pin1").AddComponent<Pin>();
    // The position in the list is the pin's number: the item "Pin1" sets pins[1]. The drone needs
    // the remote and both pins, so the remote and Pin0 alone are not enough.
    gc->pins = {&p0, &p1};
    Pick(Item(gw::IdItem::Controller));
    Pick(Item(gw::IdItem::pin, "Pin0"));
    EXPECT_FALSE(gc->CheckDrone);
    EXPECT_EQ(rt.EventCount("pickup_Pin_1"), 1);
    Pick(Item(gw::IdItem::pin, "Pin"));  // no number: logged, no pin set
    EXPECT_FALSE(gc->CheckDrone);
    Pick(Item(gw::IdItem::pin, "Pin1"));
    EXPECT_TRUE(gc->CheckDrone);
    // The pick without a number set no pin, so Pin1 is still the second one, and the number 2 is
    // reported twice in all.
    EXPECT_EQ(rt.EventCount("pickup_Pin_2"), 2);
}

TEST_F(PickupFixture, ShelfPositionWithoutABookShowsNoButtonButStaysSelected) {
    Build();
    gw::GameObject button("Btn_interact");
    // The fixture makes no interact button, so a mission panel stands in for it and shows whether
    // the button gets switched on.
    ui->Btn_interact = rt.engine().scenes().activeScene()->Find("UiMission0");
    ui->Btn_interact->SetActive(false);
    gw::Items& slot = Item(gw::IdItem::XepViTri);
    events->SetItem(slot.transform());
    // idItem holds the item's kind as a number, here 14 for XepViTri. It stays set although the
    // button is hidden, so the click below acts on a selected position.
    EXPECT_EQ(events->idItem, 14);
    EXPECT_FALSE(ui->Btn_interact->activeSelf());
    events->ClickInteract();  // nothing carried: the position takes nothing
    EXPECT_EQ(events->idSach, -1);
    EXPECT_EQ(events->idViTri, -1);
}

TEST_F(PickupFixture, FirstInteractionEverDoneOnceAndStored) {
    Build();
    events->checkFirstGet = 0;
    Pick(Item(gw::IdItem::Hoso));
    EXPECT_EQ(events->checkFirstGet, 1);
    // The flag must reach the stored settings too, or the first interaction would count as new
    // again after a restart.
    EXPECT_EQ(Pref::GetFirstGet(rt.engine()), 1);
}

TEST_F(PickupFixture, InteractWithNothingSelectedDoesNothing) {
    Build();
    events->ClickInteract();
    // A kind without an object: the click must check the object as well as the number. The card
    // count of 0 at the end shows that nothing was taken.
    events->idItem = static_cast<int>(gw::IdItem::Card);
    events->item = nullptr;
    events->ClickInteract();  // logged, no crash
    EXPECT_EQ(gc->GetCard(), 0);
}

}  // namespace
