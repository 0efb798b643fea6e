// Doors and their controls: card, plain and two-button doors, the chapter-three record, the
// sheriff's and the player's door triggers, and a key card's colour material.
#include <gtest/gtest.h>

#include "audio/AudioManagers.h"
#include "boot/Pref.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/motion/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "engine/services/Services.h"
#include "level/GameController.h"
#include "level/Map1.h"
#include "mechanisms/Btn_OpenDoor.h"
#include "mechanisms/Items.h"
#include "mechanisms/OpenDoor.h"
#include "mechanisms/SetClosedDoor.h"
#include "mechanisms/SetOpenDoor.h"
#include "services/GameServices.h"
#include "testing/TestRuntime.h"

namespace {

// Builds a small scene with one card door and its reader, and one two-button door with its two
// pads, then drives the door components directly. Results are read from the animator's "status"
// number, where 2 is closed and 1 is open, and from material slots, card counters, sounds and
// reported events. The builder fills the fixture's raw pointers while the scene loads, so they
// hold good as long as that scene does. Opening reaches the animator a frame after the request, so
// the tests step a frame before reading the status.
struct DoorFixture : ::testing::Test {
    gw::TestRuntime rt;
    GameController* gc = nullptr;
    AudioManagers* audio = nullptr;
    OpenDoor* door = nullptr;
    Btn_OpenDoor* control = nullptr;
    OpenDoor* pair = nullptr;
    std::array<Btn_OpenDoor*, 2> pads{};

    static OpenDoor& MakeDoor(gw::Scene& s, const char* name) {
        gw::GameObject& obj = s.CreateObject(name);
        auto& anim = obj.AddComponent<gw::Animator>();
        // Doors start at 2, closed, so a test of a refusal checks that the value is still 2.
        anim.AddParameter("status", 2);
        OpenDoor& d = obj.AddComponent<OpenDoor>();
        d.animator = &anim;
        return d;
    }
    static Btn_OpenDoor& MakeControl(gw::Scene& s, const char* name, OpenDoor& d) {
        gw::GameObject& obj = s.CreateObject(name);
        // The "item" tag marks a control that can still be used: a door opened with a card turns
        // it to "none", and a refusal leaves it.
        obj.SetTag("item");
        Btn_OpenDoor& b = obj.AddComponent<Btn_OpenDoor>();
        b.OpenDoor = &d;
        b.nut1 = std::make_shared<gw::Material>("body");
        b.materials = {std::make_shared<gw::Material>("locked"),
                       std::make_shared<gw::Material>("unlocked")};
        // Two slots are needed because the lock colour is read from slot 1: materials[0] there
        // means locked, materials[1] unlocked.
        b.MeshRenderer =
            &obj.AddComponent<gw::Renderer>(std::vector<gw::MaterialRef>{nullptr, nullptr});
        return b;
    }

    void SetUp() override {
        ServicesOf(rt.engine());
        // The builder runs on Load, not here, so the pointers stay null until then. It captures
        // the fixture itself, which has to outlive the scene.
        rt.Register("S", 0, [this](gw::Scene& s) {
            gw::GameObject& a = s.CreateObject("Audio");
            audio = &a.AddComponent<AudioManagers>();
            audio->SFX = &a.AddComponent<gw::AudioSource>();
            audio->Door_error = gw::AudioClip::Create("Door_error", 0.4f);
            audio->BtnOpen = gw::AudioClip::Create("BtnOpen", 0.3f);
            gc = &s.CreateObject("GameController").AddComponent<GameController>();
            door = &MakeDoor(s, "CardDoor");
            door->Card = true;
            control = &MakeControl(s, "Reader", *door);
            control->IdCard = 1;
            // Reader and door point at each other: the reader needs its door to open it, and the
            // door takes its card colour from the reader.
            door->Btn_OpenDoor = control;
            pair = &MakeDoor(s, "PairDoor");
            pair->DoubleButtonOpen = true;
            for (int i = 0; i < 2; ++i) {
                pads[static_cast<size_t>(i)] = &MakeControl(s, i == 0 ? "PadA" : "PadB", *pair);
                pair->Btn_OpenDoors[static_cast<size_t>(i)] = pads[static_cast<size_t>(i)];
            }
        });
        rt.Load("S");
        rt.Frame();  // starts: the door takes its reader's colour
    }
    int Status(const OpenDoor& d) const { return d.animator->GetInteger("status"); }
};

TEST_F(DoorFixture, CardDoorTakesTheLastCardOfItsColour) {
    // Nobody set idCard on the door: the 1 was copied from the reader's IdCard during the first
    // frame.
    ASSERT_EQ(door->idCard, 1);
    gc->card = {0, 1, 0};
    // The stored key count is separate from the held counter. It starts at 3 here so that taking
    // one card shows as 2, while card[1] goes from 1 to 0.
    Pref::SetData(rt.engine(), 6, 3);  // "KeyDoor"
    door->idDoor = 8;
    door->Fn_OpenDoor();
    EXPECT_EQ(gc->card[1], 0);
    EXPECT_EQ(Pref::GetData(rt.engine(), 6), 2);
    EXPECT_EQ(control->gameObject().tag(), "none");
    EXPECT_EQ(control->MeshRenderer->GetMaterial(1), control->materials[1].get());
    EXPECT_EQ(Status(*door), 2) << "the door opens on the next frame";
    rt.Frame();
    EXPECT_EQ(Status(*door), 1);
    EXPECT_EQ(rt.PlayCount("BtnOpen"), 1);
    EXPECT_EQ(rt.EventCount("click_button_Door_keycard8"), 1);
    // Door 8 also enters itself in the chapter-three record, as "0,".
    EXPECT_EQ(Pref::GetDataDoorMap3(rt.engine(), 0), "0,");
}

TEST_F(DoorFixture, CardDoorWithoutACardStaysClosedAndUsable) {
    gc->card = {1, 0, 0};  // a card of another colour
    door->Fn_OpenDoor();
    rt.Frame();
    EXPECT_EQ(Status(*door), 2);
    EXPECT_EQ(rt.PlayCount("Door_error"), 1);
    EXPECT_EQ(control->gameObject().tag(), "item");
    EXPECT_EQ(gc->card[0], 1);
}

// Index 9 has no counter to read, so the request has to end like a missing card: error sound, and
// the door stays at 2.
TEST_F(DoorFixture, CardIndexBeyondTheCountersIsRefused) {
    door->idCard = 9;
    door->Fn_OpenDoor();
    rt.Frame();
    EXPECT_EQ(Status(*door), 2);
    EXPECT_EQ(rt.PlayCount("Door_error"), 1);
}

TEST_F(DoorFixture, RecordAndEventByDoorNumber) {
    struct Case {
        int idDoor;
        const char* event;
        const char* record;
    };
    // The three rows cover a door without a number, which reports and records nothing, one that
    // reports but leaves no record, and one that does both: door 12 is written as "4,".
    const Case cases[] = {{-1, nullptr, ""},
                          {7, "click_button_Door_keycard7", ""},
                          {12, "click_button_Door_keycard12", "4,"}};
    for (const Case& c : cases) {
        // Record entries are appended and cards are used up, so both are set afresh to keep one
        // row from affecting the next.
        Pref::ResetDataRua(rt.engine());
        gc->card = {0, 1, 0};
        door->idDoor = c.idDoor;
        door->conditionOpen();
        if (c.event) {
            EXPECT_EQ(rt.EventCount(c.event), 1) << c.idDoor;
        }
        EXPECT_EQ(Pref::GetDataDoorMap3(rt.engine(), 0), c.record) << c.idDoor;
    }
    EXPECT_EQ(rt.EventCount("click_button_Door_keycard-1"), 0);
}

TEST_F(DoorFixture, DoorsEightAndTenAppendTheirRecordsInOrder) {
    // Cleared once, before the loop, because the second door must add to the first one's entry:
    // door 8 gives "0,", door 10 gives "2,", together "0,2,".
    Pref::ResetDataRua(rt.engine());
    for (int id : {8, 10}) {
        gc->card = {0, 1, 0};
        door->idDoor = id;
        door->conditionOpen();
    }
    EXPECT_EQ(Pref::GetDataDoorMap3(rt.engine(), 0), "0,2,");
}

TEST_F(DoorFixture, TwoButtonDoorNeedsBothPads) {
    pads[0]->SetOpen();
    rt.Frame();
    // One pad remembers that it was pressed, yet the door waits for the other; the second press
    // brings the status from 2 to 1.
    EXPECT_EQ(Status(*pair), 2);
    EXPECT_TRUE(pads[0]->Open);
    pads[1]->SetOpen();
    rt.Frame();
    EXPECT_EQ(Status(*pair), 1);
    for (Btn_OpenDoor* p : pads) EXPECT_EQ(p->MeshRenderer->GetMaterial(1), p->materials[1].get());
}

TEST_F(DoorFixture, PartnerPadIsRelockedByASecondKindButton) {
    pads[0]->IdButton = 2;
    pads[0]->btnDoor = pads[1];
    // The partner is unlocked first, so the locked material found at the end can only come from
    // the press on pads[0].
    pads[1]->SetUnLock();
    pads[0]->SetOpen();
    EXPECT_EQ(pads[1]->MeshRenderer->GetMaterial(1), pads[1]->materials[0].get());
}

TEST_F(DoorFixture, DoorTriggersReactToTheirTagOnceOnly) {
    gw::Scene& s = *rt.engine().scenes().activeScene();
    gw::GameObject& player = s.CreateObject("Player");
    player.SetTag("Player_Tag");
    auto& playerCol = player.AddComponent<gw::BoxCollider>();
    gw::GameObject& sheriff = s.CreateObject("Sheriff");
    sheriff.SetTag("Sheriff");
    auto& sheriffCol = sheriff.AddComponent<gw::BoxCollider>();

    gw::GameObject& closeObj = s.CreateObject("Closer");
    SetClosedDoor& closer = closeObj.AddComponent<SetClosedDoor>();
    closer.OpenDoor = door;
    // Set open by hand, so that the closing trigger has something to change from 1 to 2.
    door->SetAniDoor(1);
    closer.OnTriggerEnter(playerCol);  // reacts to the sheriff only
    EXPECT_EQ(Status(*door), 1);
    EXPECT_TRUE(closeObj.activeSelf());
    closer.OnTriggerEnter(sheriffCol);
    EXPECT_EQ(Status(*door), 2);
    // Switching its own object off is what makes the trigger work once; the player's touch above
    // had to leave it active.
    EXPECT_FALSE(closeObj.activeSelf());

    gw::GameObject& openObj = s.CreateObject("Opener");
    SetOpenDoor& opener = openObj.AddComponent<SetOpenDoor>();
    opener.OpenDoor = door;
    opener.OnTriggerEnter(playerCol);
    // The door is still at the 2 the closer left, which shows that the player does not set off the
    // opener either.
    EXPECT_EQ(Status(*door), 2);
    opener.OnTriggerEnter(sheriffCol);
    EXPECT_EQ(Status(*door), 1);
    EXPECT_FALSE(openObj.activeSelf());
}

TEST_F(DoorFixture, KeyCardShowsItsColourInTheFirstSlot) {
    gw::Scene& s = *rt.engine().scenes().activeScene();
    gw::GameObject& card = s.CreateObject("Card");
    gw::Items& items = card.AddComponent<gw::Items>(gw::IdItem::Card);
    for (const char* n : {"c0", "c1", "c2"})
        items.mats.push_back(std::make_shared<gw::Material>(n));
    items.IdCard = 2;
    // Both slots start with mats[0], so both changes show: slot 0 becomes mats[2], picked by
    // IdCard 2, and slot 1 is emptied.
    items.meshCard = &card.AddComponent<gw::Renderer>(
        std::vector<gw::MaterialRef>{items.mats[0], items.mats[0]});
    rt.Frame();
    EXPECT_EQ(items.meshCard->GetMaterial(0), items.mats[2].get());
    EXPECT_EQ(items.meshCard->GetMaterial(1), nullptr);
}

TEST(Map1Test, OneHandcuffRewardHidesOnlyTheFirstPickup) {
    gw::TestRuntime rt;
    Map1* map = nullptr;
    rt.Register("S", 0, [&](gw::Scene& s) {
        map = &s.CreateObject("Map1").AddComponent<Map1>();
        for (const char* n : {"a", "b"}) map->Cong8s.push_back(&s.CreateObject(n));
    });
    rt.Load("S");
    // The first pickup is already hidden before the reward. The second must stay visible even so:
    // the reward does not move on to the next one in the list.
    map->Cong8s[0]->SetActive(false);
    map->GetX1Cong8();
    EXPECT_FALSE(map->Cong8s[0]->activeSelf());
    EXPECT_TRUE(map->Cong8s[1]->activeSelf());
    map->Cong8s.clear();
    map->GetX1Cong8();  // nothing to hide: logged, no crash
}

}  // namespace
