// The reward popups the levels offer, collected from the game scene as it is built: every popup
// whose moment the levels choose is offered by some object, by one that actually offers it, with
// a gift that acts in the chapter it is offered in. The test prints the whole table, popup by
// popup, with the objects that offer each.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "boot/ConstName.h"
#include "boot/Pref.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/services/Services.h"
#include "level/Map1.h"
#include "level/Map2.h"
#include "level/Map3.h"
#include "level/MapController.h"
#include "mechanisms/Btn_OpenDoor.h"
#include "mechanisms/Items.h"
#include "mechanisms/OpenDoor.h"
#include "scenes/GameSceneBuilders.h"
#include "scenes/PopUpOffers.h"
#include "testing/TestRuntime.h"

namespace {

using gw::IdItem;

// The popups no handler asks for: their moment is a level's choice.
const std::set<int> kLevelPopUps = {2,  6,  7,  8,  9,  10, 11, 12, 13, 14, 22,
                                    23, 25, 26, 29, 30, 31, 32, 33, 34, 35, 36};

// The gifts that act on chapter one's equipment (its level state and its objects).
const std::set<std::string> kChapterOneGifts = {"GetX1BulletNow", "GetHoSoNow", "GetX1HandCuffs"};

struct Offerer {
    int chapter = 0;
    std::string path;
    std::string what;
    std::string gift;
};

std::string PathUnder(const gw::Transform& holder, const gw::Transform& t) {
    std::string path = t.gameObject().name();
    for (const gw::Transform* p = t.parent(); p && p != &holder; p = p->parent())
        path = p->gameObject().name() + "/" + path;
    return path;
}

std::string GiftName(gw::EnumGetGift gift) {
    const auto i = static_cast<std::size_t>(gift);
    return i < ConstName::CheckWatchAdsPopUp.size() ? std::string(ConstName::CheckWatchAdsPopUp[i])
                                                    : "(no gift " + std::to_string(i) + ")";
}

struct Collected {
    std::map<int, std::vector<Offerer>> byPopUp;
    // Popup data on objects whose handler never reads it.
    std::vector<std::string> unread;
};

// What an item record's popup data does: the pickups of the key card, the gun and the badge
// offer it with the speed boost, the remote control's pickup and a drone pad's press with the
// record's own gift; nothing else reads it.
void CollectItems(const gw::Transform& holder, int chapter, Collected& out) {
    for (gw::Items* items : holder.gameObject().GetComponentsInChildren<gw::Items>(true)) {
        if (items->IdPopUp == -1) continue;
        const std::string path = PathUnder(holder, items->transform());
        Offerer o{chapter, path, gw::IdItemName(items->IdItem), GiftName(items->EnumGetGift)};
        switch (items->IdItem) {
            case IdItem::Card:
            case IdItem::Sung:
            case IdItem::Huyhieu:
                o.gift = "X2Speed";
                break;
            case IdItem::Controller:
                break;
            case IdItem::NutBamDrone:
                if (items->gameObject().GetComponent<Btn_OpenDoor>() &&
                    items->gameObject().GetComponent<Btn_OpenDoor>()->OpenDoor) {
                    o.what = "drone pad";
                    break;
                }
                // A pad without a door never counts as used: it would offer at every touch.
                out.unread.push_back(path + " (a drone pad that opens no door)");
                continue;
            default:
                out.unread.push_back(path + " (" + o.what + ")");
                continue;
        }
        out.byPopUp[items->IdPopUp].push_back(o);
    }
}

void CollectDoors(const gw::Transform& holder, int chapter, Collected& out) {
    for (OpenDoor* door : holder.gameObject().GetComponentsInChildren<OpenDoor>(true)) {
        if (door->idPop == -1) continue;
        out.byPopUp[door->idPop].push_back(
            {chapter, PathUnder(holder, door->transform()), "door", GiftName(door->EnumGetGift)});
    }
}

struct PlayingScene {
    gw::TestRuntime rt;
    Collected offers;
    PlayingScene() {
        rt.engine().ModuleOrCreate<gw::Services>();
        Pref::SetPointSave(rt.engine(), 0);
        rt.Register("Playing", 2, BuildPlayingScene);
        rt.Load("Playing");
        rt.Frames(1);
        MapController* maps = MapController::Ins;
        if (!maps) return;
        const gw::Component* holders[3] = {maps->Map1, maps->Map2, maps->Map3};
        for (int c = 0; c < 3; ++c) {
            if (!holders[c]) continue;
            CollectItems(holders[c]->transform(), c + 1, offers);
            CollectDoors(holders[c]->transform(), c + 1, offers);
        }
    }
};

TEST(PopUpOffersTest, EveryLevelPopUpIsOfferedWhereItActs) {
    PlayingScene w;
    ASSERT_NE(MapController::Ins, nullptr);
    const auto& by = w.offers.byPopUp;

    // The table, for the reader of the test's output.
    for (int n = 0; n < static_cast<int>(ConstName::Name_Popups.size()); ++n) {
        const std::string term(ConstName::Name_Popups[static_cast<std::size_t>(n)]);
        if (!kLevelPopUps.contains(n)) {
            std::printf("popup %2d %-22s asked for by the game\n", n, term.c_str());
            continue;
        }
        const auto it = by.find(n);
        if (it == by.end()) {
            std::printf("popup %2d %-22s OFFERED BY NOTHING\n", n, term.c_str());
            continue;
        }
        for (const Offerer& o : it->second)
            std::printf("popup %2d %-22s Map%d/%s (%s), gift %s\n", n, term.c_str(), o.chapter,
                        o.path.c_str(), o.what.c_str(), o.gift.c_str());
    }

    for (const int n : kLevelPopUps)
        EXPECT_TRUE(by.contains(n)) << "popup " << n << " " << ConstName::Name_Popups[n]
                                    << " is offered by nothing in the levels";
    EXPECT_TRUE(w.offers.unread.empty())
        << "popup data nothing reads: " << ::testing::PrintToString(w.offers.unread);

    std::set<std::string> chapterOneGifts;
    for (const auto& [n, offerers] : by) {
        SCOPED_TRACE("popup " + std::to_string(n));
        // The handlers ask for theirs themselves; an object offering one would show it twice.
        EXPECT_TRUE(kLevelPopUps.contains(n)) << "a level object offers a handler's popup";
        std::set<int> chapters;
        for (const Offerer& o : offerers) {
            SCOPED_TRACE("Map" + std::to_string(o.chapter) + "/" + o.path);
            // Once per scene: one offerer per chapter.
            EXPECT_TRUE(chapters.insert(o.chapter).second) << "offered twice in one chapter";
            EXPECT_EQ(o.gift.rfind("(no gift", 0), std::string::npos) << o.gift;
            if (kChapterOneGifts.contains(o.gift)) {
                EXPECT_EQ(o.chapter, 1) << "the gift " << o.gift << " acts on chapter one only";
                chapterOneGifts.insert(o.gift);
            }
        }
    }
    // Each of chapter one's equipment gifts can be had somewhere.
    EXPECT_EQ(chapterOneGifts, kChapterOneGifts);
}

// The offers are written from one table; each of its objects exists, so none is lost to a
// renamed or moved object.
TEST(PopUpOffersTest, EveryOfferFindsItsObject) {
    PlayingScene w;
    ASSERT_NE(MapController::Ins, nullptr);
    for (const PopUpOffer& offer : ChapterPopUpOffers()) {
        const auto it = w.offers.byPopUp.find(offer.popup);
        bool found = false;
        if (it != w.offers.byPopUp.end())
            for (const Offerer& o : it->second)
                found = found || (o.chapter == offer.chapter && o.path == offer.object);
        EXPECT_TRUE(found) << "Map" << offer.chapter << "/" << offer.object
                           << " does not offer popup " << offer.popup;
    }
}

}  // namespace
