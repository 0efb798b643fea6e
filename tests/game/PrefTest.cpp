/*
 * Checks the saved preferences and the comma-terminated lists inside them. Most cases write
 * through one side, `Pref` or the raw key store, and read through the other, so the key names and
 * the stored text are held fixed along with the values handed back. The list helpers are tested on
 * plain strings without an engine, while the store cases share a fixture that gives each test its
 * own engine. The last cases build their engine themselves, because they depend on the device
 * language and on the analytics record that its services keep.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "boot/CommaList.h"
#include "boot/ConstName.h"
#include "boot/Pref.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "services/GameServices.h"

namespace {

// GoogleTest constructs this anew for each `TEST_F`, so one case's values do not come from
// another's engine. `store()` reaches the keys of the same engine that is passed to `Pref`, which
// lets a case plant a raw value without going through a setter.
class PrefTest : public ::testing::Test {
  protected:
    gw::Engine e;
    gw::KeyStore& store() { return e.prefs(); }
};

// `Append` hands back the longer list, so the loop has to assign it: "" becomes "3,", then "3,0,",
// then "3,0,3,". A repeated value is kept.
TEST(CommaListTest, AppendsEachEntryWithATrailingComma) {
    std::string list;
    for (int v : {3, 0, 3}) list = CommaList::Append(list, v);
    EXPECT_EQ(list, "3,0,3,");
    EXPECT_EQ(CommaList::Append("", "12"), "12,");
}

TEST(CommaListTest, ReadsByTheReaderRule) {
    // `pieces` is the raw split, with no value at all for an empty string. `entries` is what is
    // left once the last piece is dropped and the others are read as numbers: "3,0,3," gives four
    // pieces, the last one empty, and three entries.
    struct Case {
        std::string stored;
        std::optional<std::vector<std::string>> pieces;
        std::vector<int> entries;
    };
    const std::vector<Case> cases = {
        {"", std::nullopt, {}},
        {"5,", std::vector<std::string>{"5", ""}, {5}},
        {"3,0,3,", std::vector<std::string>{"3", "0", "3", ""}, {3, 0, 3}},
        // A single piece (no comma at all) holds fewer than two pieces: an empty list.
        {"7", std::vector<std::string>{"7"}, {}},
        // The last piece is ignored whatever it holds.
        {"1,2", std::vector<std::string>{"1", "2"}, {1}},
        // The same entry may occur several times.
        {"2,2,", std::vector<std::string>{"2", "2", ""}, {2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(CommaList::Pieces(c.stored), c.pieces);
        EXPECT_EQ(CommaList::Entries(c.stored), c.entries);
    }
}

// The text splits into 4, x, an empty piece, 99999999999, 6 and the ignored last piece. Only 4 and
// 6 are numbers that fit an int, and a damaged entry does not stop the reading of those after it.
TEST(CommaListTest, SkipsDamagedEntriesAndLogsThem) {
    gw::LogCapture log;
    EXPECT_EQ(CommaList::Entries("4,x,,99999999999,6,"), (std::vector<int>{4, 6}));
    EXPECT_TRUE(log.Contains("\"x\""));
    EXPECT_TRUE(log.Contains("99999999999"));
}

TEST_F(PrefTest, ListsAppendAndReadBack) {
    // A list that was never written reads as no value, not as an empty list.
    EXPECT_FALSE(Pref::GetDataBook(e).has_value());
    Pref::SetDataBook(e, "3");
    Pref::SetDataBook(e, "0");
    Pref::SetDataBook(e, "3");
    EXPECT_EQ(store().GetString("DataBook"), "3,0,3,");
    // The overload with a number returns the stored text whole, even for 99, far beyond the three
    // entries.
    EXPECT_EQ(Pref::GetDataBook(e, 99), "3,0,3,");
    EXPECT_EQ(CommaList::Entries(Pref::GetDataBook(e)), (std::vector<int>{3, 0, 3}));

    Pref::SetDataRua(e, "1");
    Pref::SetMayDap(e, "2");
    Pref::SetDataDoorMap3(e, "4");
    Pref::SetDataTronVuong(e, "5");
    EXPECT_EQ(store().GetString("DataManhRua"), "1,");
    EXPECT_EQ(store().GetString("DataMayDap"), "2,");
    EXPECT_EQ(store().GetString("DataDoorMap3"), "4,");
    EXPECT_EQ(store().GetString("DataTronVuong"), "5,");
    // The getter returns the pieces, so the empty one after the trailing comma is still there;
    // `CommaList::Entries` is what drops it.
    EXPECT_EQ(Pref::GetDataRua(e), (std::vector<std::string>{"1", ""}));
}

// Cards 1, 0, 2, 1 store indices 0 and 3. Index 2 is left out because it holds two, not one.
TEST_F(PrefTest, SetDataKeyCardAppendsTheIndicesHoldingExactlyOne) {
    const std::array<int, 4> cards = {1, 0, 2, 1};
    Pref::SetDataKeyCard(e, cards);
    EXPECT_EQ(store().GetString("DataKeyCardMap3"), "0,3,");
    // Not cleared first: a second call stores each index again.
    Pref::SetDataKeyCard(e, cards);
    EXPECT_EQ(store().GetString("DataKeyCardMap3"), "0,3,0,3,");
    EXPECT_EQ(CommaList::Entries(Pref::GetDataKeyCard(e)), (std::vector<int>{0, 3, 0, 3}));
    // An empty span appends nothing and does not clear what is stored.
    Pref::SetDataKeyCard(e, std::span<const int>{});
    EXPECT_EQ(store().GetString("DataKeyCardMap3"), "0,3,0,3,");
}

// The id is the position in `keys`. Each id stores a different number, id + 1, so two swapped keys
// would show.
TEST_F(PrefTest, CountersByIdIgnoreUnknownIds) {
    const std::array<const char*, 7> keys = {"Congtay", "Sung",  "Dan",    "HuyHieu",
                                             "HoSo",    "KeyTu", "KeyDoor"};
    for (int id = 0; id < 7; ++id) {
        Pref::SetData(e, id, id + 1);
        EXPECT_EQ(store().GetInt(keys[static_cast<std::size_t>(id)]), id + 1);
        EXPECT_EQ(Pref::GetData(e, id), id + 1);
    }
    // The ids just outside 0 to 6 write nothing and read as 0, and the id itself never becomes a
    // key.
    Pref::SetData(e, 7, 1);
    Pref::SetData(e, -1, 1);
    EXPECT_EQ(Pref::GetData(e, 7), 0);
    EXPECT_EQ(Pref::GetData(e, -1), 0);
    EXPECT_FALSE(store().HasKey("7"));

    // The array overload fills the counters of ids 0 to 4 in id order; ids 5 and 6 are not part of
    // it.
    std::array<int, 5> data{};
    EXPECT_TRUE(Pref::GetData(e, data));
    EXPECT_EQ(data, (std::array<int, 5>{1, 2, 3, 4, 5}));
}

// `SetData` adds to the count, so -1 on a key not yet written gives -1: there is no floor at zero.
TEST_F(PrefTest, DoorKeyCountMayGoNegative) {
    Pref::SetData(e, 6, -1);
    EXPECT_EQ(store().GetInt("KeyDoor"), -1);
}

// Signed overflow is undefined in C++, so the sum has to stop at the limits: the largest int plus
// 5 stays the largest, and the smallest minus 1 stays the smallest.
TEST_F(PrefTest, CounterAdditionSaturatesInsteadOfOverflowing) {
    store().SetInt("Dan", std::numeric_limits<int>::max());
    Pref::SetData(e, 2, 5);
    EXPECT_EQ(Pref::GetData(e, 2), std::numeric_limits<int>::max());
    store().SetInt("KeyDoor", std::numeric_limits<int>::min());
    Pref::SetData(e, 6, -1);
    EXPECT_EQ(Pref::GetData(e, 6), std::numeric_limits<int>::min());
}

TEST_F(PrefTest, ResetDataClearsTheRunButKeepsProgressAndSettings) {
    for (int id = 0; id < 7; ++id) Pref::SetData(e, id, 2);
    store().SetInt("CheckSave", 1);
    store().SetInt("PointSave", 4);
    store().SetInt("PointLoadChapter", 3);
    store().SetInt("numberunlock1", 2);
    Pref::SetMussic(e, false);
    Pref::SetSensi(e, 8.0f);
    for (const char* list : {"DataBook", "DataManhRua", "DataMayDap", "DataDoorMap3",
                             "DataTronVuong", "DataKeyCardMap3"})
        store().SetString(list, "1,");

    Pref::ResetData(e);

    for (int id = 0; id < 7; ++id) EXPECT_EQ(Pref::GetData(e, id), 0) << id;
    // The fallback of -1 tells a stored 0 from a missing key. The "?" below does the same for the
    // lists, which must remain as keys holding empty text.
    EXPECT_EQ(store().GetInt("CheckSave", -1), 0);
    for (const char* list : {"DataBook", "DataManhRua", "DataMayDap", "DataDoorMap3",
                             "DataTronVuong", "DataKeyCardMap3"}) {
        EXPECT_TRUE(store().HasKey(list));
        EXPECT_EQ(store().GetString(list, "?"), "") << list;
    }
    EXPECT_EQ(store().GetInt("PointSave"), 4);
    EXPECT_EQ(store().GetInt("PointLoadChapter"), 3);
    EXPECT_EQ(store().GetInt("numberunlock1"), 2);
    EXPECT_FALSE(Pref::GetMussic(e));
    EXPECT_EQ(Pref::GetSensi(e), 8.0f);
}

TEST_F(PrefTest, ResetDataBookAndRuaClearOnlyTheirLists) {
    store().SetString("DataBook", "1,");
    store().SetString("DataManhRua", "2,");
    Pref::ResetDataRua(e);
    EXPECT_EQ(store().GetString("DataBook"), "1,");
    EXPECT_EQ(store().GetString("DataManhRua"), "");
    Pref::ResetDataBook(e);
    EXPECT_EQ(store().GetString("DataBook"), "");
}

// Both switches read as on while their keys are missing. Once stored, only 1 means on, so 2 and -1
// read as off just like 0.
TEST_F(PrefTest, SwitchesAreOnOnlyForOne) {
    EXPECT_TRUE(Pref::GetMussic(e));
    EXPECT_TRUE(Pref::GetSfx(e));
    for (int stored : {0, 2, -1}) {
        store().SetInt("Music", stored);
        store().SetInt("Sound", stored);
        EXPECT_FALSE(Pref::GetMussic(e)) << stored;
        EXPECT_FALSE(Pref::GetSfx(e)) << stored;
    }
    Pref::SetMussic(e, true);
    Pref::SetSfx(e, false);
    EXPECT_EQ(store().GetInt("Music"), 1);
    EXPECT_EQ(store().GetInt("Sound"), 0);
}

// The range is 5 to 9: 40 reads as 9 and -3 as 5. NaN compares false with both limits, so it needs
// its own check and falls back to the default of 7.
TEST_F(PrefTest, SensitivityDefaultsToSevenAndStaysInRange) {
    EXPECT_EQ(Pref::GetSensi(e), 7.0f);
    Pref::SetSensi(e, 9.0f);
    EXPECT_EQ(store().GetFloat("Sensitivity"), 9.0f);
    gw::LogCapture log;
    store().SetFloat("Sensitivity", 40.0f);
    EXPECT_EQ(Pref::GetSensi(e), 9.0f);
    store().SetFloat("Sensitivity", -3.0f);
    EXPECT_EQ(Pref::GetSensi(e), 5.0f);
    store().SetFloat("Sensitivity", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Pref::GetSensi(e), 7.0f);
    EXPECT_TRUE(log.Contains("Sensitivity"));
}

TEST_F(PrefTest, SavePointsOutsideZeroToTenAreClampedLoggedAndMendedOnce) {
    struct Case {
        int stored;
        int read;
    };
    for (const Case c : {Case{0, 0}, Case{10, 10}, Case{11, 10}, Case{500, 10}, Case{-4, 0}}) {
        gw::LogCapture log;
        store().SetInt("PointSave", c.stored);
        store().SetInt("PointLoadChapter", c.stored);
        EXPECT_EQ(Pref::GetPointSave(e), c.read) << c.stored;
        EXPECT_EQ(Pref::GetPointLoadChapter(e), c.read) << c.stored;
        // A message is expected exactly when the value had to change: 0 and 10 are still inside
        // and stay silent, while 11 is logged and read as 10.
        EXPECT_EQ(log.Contains("outside"), c.stored != c.read) << c.stored;
        // The clamped point is written back: the store holds it and later reads say nothing.
        EXPECT_EQ(store().GetInt("PointSave"), c.read) << c.stored;
        EXPECT_EQ(store().GetInt("PointLoadChapter"), c.read) << c.stored;
        // Clearing here leaves only what the second pair of reads says, which must be nothing now
        // that the store is mended.
        log.Clear();
        EXPECT_EQ(Pref::GetPointSave(e), c.read) << c.stored;
        EXPECT_EQ(Pref::GetPointLoadChapter(e), c.read) << c.stored;
        EXPECT_FALSE(log.Contains("outside")) << c.stored;
    }
    Pref::SetPointSave(e, 6);
    EXPECT_EQ(store().GetInt("PointSave"), 6);
}

TEST_F(PrefTest, PlainIntegerKeys) {
    Pref::SetCheckSave(e, 3);
    Pref::SetFirstGet(e, 1);
    Pref::SetRate(e, 1);
    Pref::SetShowRate(e, 1);
    store().SetInt("CheckLanguage", 4);
    EXPECT_EQ(store().GetInt("CheckSave"), 3);
    EXPECT_EQ(Pref::GetCheckSave(e), 3);
    EXPECT_EQ(store().GetInt("CheckFirstGet"), 1);
    EXPECT_EQ(store().GetInt("CheckShowRate"), 1);
    EXPECT_EQ(store().GetInt("CheckShowRateFirst"), 1);
    EXPECT_EQ(Pref::SAVE_Languages(e), 4);
    EXPECT_EQ(Pref::GetStartGame(e, 2), 0);
    Pref::SetStartGame(e, 2);
    // The argument becomes the end of the key, so each number has a flag of its own.
    EXPECT_EQ(store().GetInt("StartGameCheck_2"), 1);
    EXPECT_EQ(Pref::GetStartGame(e, 2), 1);
    Pref::SetCountPopup(e, 5);
    EXPECT_EQ(Pref::GetCountPopup(e), 5);
}

// Popup and gift numbers are positions in these lists, so an entry added or removed in the middle
// would shift the names after it.
TEST(ConstNameTest, ListsHaveTheirFixedLengthsAndEnds) {
    EXPECT_EQ(ConstName::Name_Popups.size(), 38u);
    EXPECT_EQ(ConstName::Name_Popups[0], "GET_PIN1");
    EXPECT_EQ(ConstName::Name_Popups[18], "PUTALL");
    EXPECT_EQ(ConstName::Name_Popups[21], "EXIST");
    EXPECT_EQ(ConstName::Name_Popups[37], "TRONVUONG");
    EXPECT_EQ(ConstName::CheckWatchAdsPopUp.size(), 15u);
    EXPECT_EQ(ConstName::CheckWatchAdsPopUp[4], "GetX1BulletNow");
    EXPECT_EQ(ConstName::CheckWatchAdsPopUp[14], "SetUpNow");
}

}  // namespace

namespace {

TEST(PrefServicesTest, LanguageDefaultsToTheDeviceWhenItIsOneOfTheSix) {
    struct Case {
        gw::SystemLanguage device;
        const char* language;
    };
    for (const Case c :
         {Case{gw::SystemLanguage::Vietnamese, "Vietnamese"},
          Case{gw::SystemLanguage::Russian, "Russian"}, Case{gw::SystemLanguage::Hindi, "English"},
          Case{gw::SystemLanguage::Basque, "English"},
          Case{gw::SystemLanguage::ChineseTraditional, "English"},
          Case{gw::SystemLanguage::French, "English"}}) {
        gw::Engine e;
        ServicesOf(e).platform().SetSystemLanguage(c.device);
        EXPECT_EQ(Pref::GetLanguage(e), c.language) << gw::ToString(c.device);
        // A stored choice wins over the device's language.
        Pref::SetLanguage(e, "Spanish");
        EXPECT_EQ(Pref::GetLanguage(e), "Spanish");
    }
    // The country code and the default language are separate answers: traditional Chinese has the
    // code "Chinese", yet such a device starts in English. Hindi has no table entry at all and
    // gets "English" as the fallback.
    EXPECT_EQ(ConstName::ToCountryCode(gw::SystemLanguage::ChineseTraditional), "Chinese");
    EXPECT_EQ(ConstName::ToCountryCode(gw::SystemLanguage::Hindi), "English");
    EXPECT_EQ(ConstName::COUTRY_CODES().count(gw::SystemLanguage::Hindi), 0u);
}

// All twelve calls are counted, but only up to the tenth is an event sent: number 10 appears once,
// 11 and 12 not at all.
TEST(PrefServicesTest, PopupCountKeepsCountingButReportsOnlyTheFirstTen) {
    gw::Engine e;
    gw::Services& services = ServicesOf(e);
    for (int i = 0; i < 12; ++i) Pref::SetCountPopup(e);
    EXPECT_EQ(Pref::GetCountPopup(e), 12);
    const gw::OfflineAnalytics* analytics = services.offlineAnalytics();
    ASSERT_NE(analytics, nullptr);
    EXPECT_EQ(analytics->Count("CountPopUpShow_10"), 1);
    EXPECT_EQ(analytics->Count("CountPopUpShow_11"), 0);
    EXPECT_EQ(analytics->Count("CountPopUpShow_12"), 0);
}

}  // namespace
