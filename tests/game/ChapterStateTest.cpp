// The chapters' state and rules without a scene: chapter one's item check, countdown, finish,
// shooting stage and drone rule; chapter two's books, shelf and pillars; chapter three's key
// cards, card doors, pressed pieces and shape counter. Bad numbers are logged and skipped.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "level/Chapter1State.h"
#include "level/Chapter2State.h"
#include "level/Chapter3State.h"
#include "testing/TestRuntime.h"

namespace {

using ItemCheck = Chapter1State::ItemCheck;

// One row of the item check: data is the whole slot list, expected the verdict of Check, and
// checkTime the flag the same call must leave behind. The flag is true only in the rows answered
// LastMissing.
struct ItemCase {
    std::vector<int> data;
    ItemCheck expected;
    bool checkTime;
};

// One empty slot gives LastMissing, two or more give Missing. With no empty slot, slot 0 must
// reach 3 and slot 2 must reach 5 for Complete, so {2, 1, 5, 1, 1} and {3, 1, 4, 1, 1} stop at
// AllHeld, while larger counts still pass.
TEST(Chapter1StateTest, ItemCheckByCounts) {
    const std::vector<ItemCase> cases = {
        {{0, 0, 0, 0, 0}, ItemCheck::Missing, false},
        {{1, 1, 1, 0, 0}, ItemCheck::Missing, false},
        {{1, 1, 1, 1, 0}, ItemCheck::LastMissing, true},
        {{0, 1, 5, 1, 1}, ItemCheck::LastMissing, true},
        {{1, 1, 1, 1, 1}, ItemCheck::AllHeld, false},
        {{3, 1, 4, 1, 1}, ItemCheck::AllHeld, false},
        {{2, 1, 5, 1, 1}, ItemCheck::AllHeld, false},
        {{3, 1, 5, 1, 1}, ItemCheck::Complete, false},
        {{3, 2, 5, 7, 9}, ItemCheck::Complete, false},
        // A longer list: every slot counts.
        {{3, 1, 5, 1, 1, 0}, ItemCheck::LastMissing, true},
        // Lists too short for the bullets' slot are never complete, and do not crash.
        {{3, 1}, ItemCheck::AllHeld, false},
        {{}, ItemCheck::AllHeld, false},
    };
    for (const ItemCase& c : cases) {
        // A fresh state per row, because Check leaves CheckTime behind and a flag raised by one
        // row would leak into the next.
        Chapter1State s;
        s.data = c.data;
        EXPECT_EQ(s.Check(), c.expected) << ::testing::PrintToString(c.data);
        EXPECT_EQ(s.CheckTime, c.checkTime) << ::testing::PrintToString(c.data);
    }
}

TEST(Chapter1StateTest, FullSetsCheckTimeOnlyWhenNoSlotIsEmpty) {
    Chapter1State s;
    s.data = {1, 1, 1, 1, 0};
    EXPECT_FALSE(s.Full());
    // Full leaves the flag down here, although Check raises it for this same list: the two methods
    // use CheckTime for different moments.
    EXPECT_FALSE(s.CheckTime);
    // The slot is written directly, so the flag can change only through the next call of Full.
    s.data[4] = 2;
    EXPECT_TRUE(s.Full());
    EXPECT_TRUE(s.CheckTime);
}

TEST(Chapter1StateTest, CountsAndBadSlots) {
    Chapter1State s;
    EXPECT_TRUE(s.Add(Chapter1State::kHandcuffs));
    EXPECT_TRUE(s.Add(Chapter1State::kHandcuffs));
    EXPECT_TRUE(s.Set(Chapter1State::kRecord, 4));
    EXPECT_TRUE(s.AddBullets(3));
    EXPECT_TRUE(s.AddBullets(-1));
    // Slot 0 was added to twice, slot 2 went 0 + 3 - 1 = 2, and slot 4 was set to 4. A negative
    // amount is a valid way to spend bullets.
    EXPECT_EQ(s.data, (std::vector<int>{2, 0, 2, 0, 4}));
    EXPECT_EQ(s.Bullets(), 2);

    gw::LogCapture log;
    // 5 is one past the last slot, and the two extremes catch index arithmetic that would
    // overflow. Writes to such a slot return false and a read of it gives 0.
    for (const int bad : {-1, 5, INT_MIN, INT_MAX}) {
        EXPECT_FALSE(s.Add(bad)) << bad;
        EXPECT_FALSE(s.Set(bad, 9)) << bad;
        EXPECT_EQ(s.Count(bad), 0) << bad;
    }
    EXPECT_TRUE(log.Contains("Chapter1State.data"));
    EXPECT_EQ(s.data, (std::vector<int>{2, 0, 2, 0, 4}));

    // Two slots leave no slot 2, so adding bullets is refused instead of growing the list, and the
    // count reads 0.
    s.data = {1, 1};
    EXPECT_FALSE(s.AddBullets(1));
    EXPECT_EQ(s.Bullets(), 0);
}

TEST(Chapter1StateTest, CountdownRunsItsLengthAndStopsAtTheFinish) {
    Chapter1State s;
    // The length must be set before the reset, which takes the time left from it.
    s.SetTimeSup = 3;
    s.ResetCountdown();
    EXPECT_TRUE(s.CountdownUntouched());
    std::vector<int> shown;
    // The loop ends by itself: 3 ticks down to 2, 1 and 0, and at 0 the countdown no longer runs,
    // so no negative time is ever shown.
    while (s.CountdownRunning()) {
        s.CountdownTick();
        shown.push_back(s.SetTimeleft);
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 1, 0}));
    EXPECT_FALSE(s.CountdownUntouched());

    // The second run starts from 3 again, and one tick takes it to 2. The finish then stops the
    // countdown without clearing the time left.
    s.ResetCountdown();
    s.CountdownTick();
    EXPECT_TRUE(s.BeginFinish());
    EXPECT_FALSE(s.CountdownRunning());
    EXPECT_EQ(s.SetTimeleft, 2);
    // The finish begins once until a revive takes it back.
    EXPECT_FALSE(s.BeginFinish());
    s.Revive();
    EXPECT_TRUE(s.CountdownRunning());
    EXPECT_TRUE(s.BeginFinish());
}

TEST(Chapter1StateTest, ShootingStageIsWonAtThreeHits) {
    Chapter1State s;
    // Hits go one past the limit to show that the win is a threshold: false, false, true, and
    // still true at the fourth hit.
    for (int hit = 1; hit <= 4; ++hit) {
        s.Hit();
        EXPECT_EQ(s.ShootingWon(), hit >= 3) << hit;
    }
}

TEST(Chapter1StateTest, DroneNeedsEveryPinAndTheRemote) {
    // pins is how many there are to collect, held how many are collected, and remote whether the
    // remote is held as well.
    struct Case {
        int pins, held;
        bool remote, unlocked;
    };
    // Having all the pins is not enough without the remote, and the remote is not enough with 1 of
    // 2 pins. A total of 0 pins stays locked, even though 0 of 0 are held.
    for (const Case& c : {Case{2, 2, true, true}, Case{2, 1, true, false}, Case{2, 2, false, false},
                          Case{0, 0, true, false}, Case{1, 1, true, true}, Case{2, 0, true, false}})
        EXPECT_EQ(Chapter1State::DroneUnlocked(c.pins, c.held, c.remote), c.unlocked)
            << c.pins << " " << c.held << " " << c.remote;
}

TEST(Chapter2StateTest, BooksPlacedRestoredAndBadNumbersSkipped) {
    Chapter2State s;
    EXPECT_EQ(s.BooksLeft(), 6);
    EXPECT_TRUE(s.PlaceBook(0));
    // Placing the same book again succeeds but does not count twice: books 0 and 5 are down, so 4
    // of 6 are left.
    EXPECT_TRUE(s.PlaceBook(0));
    EXPECT_TRUE(s.PlaceBook(5));
    EXPECT_EQ(s.BooksLeft(), 4);
    EXPECT_EQ(s.BooksPlaced(), 2);

    gw::LogCapture log;
    EXPECT_FALSE(s.PlaceBook(6));
    EXPECT_FALSE(s.PlaceBook(-1));
    // Restoring adds to what is already placed. Book 0 stays at 2 and book 5 at 1, books 1 to 4
    // gain 1 each, and 9 and -3 are skipped without stopping the rest.
    const std::vector<int> stored = {1, 2, 9, -3, 3, 4};
    s.RestoreBooks(stored);
    EXPECT_TRUE(log.Contains("Chapter2State.Sach"));
    EXPECT_EQ(s.BooksLeft(), 0);
    EXPECT_EQ(s.Sach, (std::array<int, 6>{2, 1, 1, 1, 1, 1}));
}

// The result is the taken book's rightness minus the new position's, each counted as 0 or 1: from
// wrong to right is 0 - 1 = -1, from right to wrong 1 - 0 = 1.
TEST(Chapter2StateTest, MisplacedChangeByTakenAndNewPosition) {
    // The book taken stood right / the new position is its own -> the change of the count.
    EXPECT_EQ(Chapter2State::MisplacedChange(false, true), -1);
    EXPECT_EQ(Chapter2State::MisplacedChange(false, false), 0);
    EXPECT_EQ(Chapter2State::MisplacedChange(true, true), 0);
    EXPECT_EQ(Chapter2State::MisplacedChange(true, false), 1);
}

TEST(Chapter2StateTest, ShelfSortsAtZeroAndTheAutoSortTakesTheFirstMisplaced) {
    gw::TestRuntime rt;
    gw::GameObject* pa = nullptr;
    gw::GameObject* pb = nullptr;
    // The builder runs during Load, so both pointers stay null until then. The objects belong to
    // the runtime, which has to outlive every use of them below.
    rt.Register("S", 0, [&](gw::Scene& scene) {
        pa = &scene.CreateObject("A");
        pb = &scene.CreateObject("B");
    });
    rt.Load("S");
    ASSERT_TRUE(pa && pb);
    gw::GameObject& a = *pa;
    gw::GameObject& b = *pb;

    Chapter2State s;
    // Two of eight are misplaced, so 6 stand right. A change of 0 keeps the 2, the first -1 leaves
    // 1, and only the second reaches 0 and reports the shelf sorted.
    s.SetSaiViTri = 2;
    EXPECT_EQ(s.ShelfPlaced(), 6);
    EXPECT_FALSE(s.ApplyMisplaced(0));
    EXPECT_FALSE(s.ApplyMisplaced(-1));
    EXPECT_TRUE(s.ApplyMisplaced(-1));
    EXPECT_EQ(s.ShelfPlaced(), 8);

    // Listing drops null but keeps duplicates, in the order of the calls. Unlisting an object
    // removes all its entries, so taking A out of A, B, A leaves just B.
    s.ListBook(true, &a);
    s.ListBook(true, nullptr);
    s.ListBook(true, &b);
    s.ListBook(true, &a);
    EXPECT_EQ(s.Book, (std::vector<gw::GameObject*>{&a, &b, &a}));
    s.ListBook(false, &a);
    EXPECT_EQ(s.Book, (std::vector<gw::GameObject*>{&b}));
    // Taking removes the entry as well as returning it, so the second call finds an empty list and
    // gives null.
    EXPECT_EQ(s.TakeFirstMisplaced(), &b);
    EXPECT_EQ(s.TakeFirstMisplaced(), nullptr);
}

// Pillar 2 alone loses. Pillars 0 and 1 lose only together, in either order and with others in
// between. Losing pillar 0 twice is not both, and 3, 4 and -1 have no effect.
TEST(Chapter2StateTest, DefeatByPillarTwoOrBothOfTheFirstTwo) {
    struct Case {
        std::vector<int> destroyed;
        bool defeated;
    };
    const std::vector<Case> cases = {
        {{}, false},    {{0}, false},    {{1}, false},        {{2}, true},       {{0, 1}, true},
        {{1, 0}, true}, {{0, 0}, false}, {{3, 4, -1}, false}, {{0, 3, 1}, true}, {{1, 1, 2}, true},
    };
    for (const Case& c : cases) {
        Chapter2State s;
        for (const int id : c.destroyed) s.PillarDestroyed(id);
        EXPECT_EQ(s.Defeated(), c.defeated) << ::testing::PrintToString(c.destroyed);
    }
}

TEST(Chapter2StateTest, TheBuffaloChargesThePillarStoodOn) {
    Chapter2State s;
    // Nothing is stood on yet, so there is no pillar to charge.
    EXPECT_FALSE(s.AttackPillar());
    s.StandOn(true, 1);
    EXPECT_TRUE(s.IsUp);
    EXPECT_FALSE(s.IsDown);
    EXPECT_TRUE(s.AttackPillar());
    // Standing up on pillar -1 means no pillar, so the charge is refused although the player is
    // up. The next step is the reverse: a real number, 2, but down.
    s.StandOn(true, -1);
    EXPECT_FALSE(s.AttackPillar());
    s.StandOn(false, 2);
    EXPECT_TRUE(s.IsDown);
    EXPECT_FALSE(s.AttackPillar());
}

TEST(Chapter3StateTest, KeyCardsCountedAndUsedUp) {
    Chapter3State s;
    s.card = {1, 0, 2};
    EXPECT_EQ(s.CardTotal(), 3);
    // The count of card 1 goes 0, 1, 0. The second use is refused instead of going to -1, and the
    // list ends as it began.
    EXPECT_TRUE(s.AddCard(1));
    EXPECT_TRUE(s.HasCard(1));
    EXPECT_TRUE(s.UseCard(1));
    EXPECT_FALSE(s.HasCard(1));
    EXPECT_FALSE(s.UseCard(1));
    EXPECT_EQ(s.card, (std::vector<int>{1, 0, 2}));

    gw::LogCapture log;
    for (const int bad : {-1, 3, INT_MIN}) {
        EXPECT_FALSE(s.AddCard(bad)) << bad;
        EXPECT_FALSE(s.HasCard(bad)) << bad;
        EXPECT_FALSE(s.UseCard(bad)) << bad;
    }
    EXPECT_TRUE(log.Contains("Chapter3State.card"));
    EXPECT_EQ(s.CardTotal(), 3);
}

TEST(Chapter3StateTest, CardDoorRecordTakesTheCardOfFourMinusIt) {
    // The card is 4 minus the record, or nothing if that is negative or does not fit an int.
    // INT_MIN + 4 would give 2^31, one too many, while INT_MIN + 5 gives exactly INT_MAX. There is
    // no upper limit on the card, as -2 giving 6 shows.
    const std::vector<std::pair<int, std::optional<int>>> cases = {
        {0, 4},
        {1, 3},
        {4, 0},
        {5, std::nullopt},
        {-2, 6},
        {INT_MAX, std::nullopt},
        {INT_MIN, std::nullopt},
        {INT_MIN + 4, std::nullopt},
        {INT_MIN + 5, INT_MAX},
    };
    for (const auto& [record, card] : cases)
        EXPECT_EQ(Chapter3State::CardOfDoorRecord(record), card) << record;
}

TEST(Chapter3StateTest, HeldCardsAndPressedPieces) {
    // Both results are indices, not counts. Held takes each count above 0, Pressed only those of
    // exactly 1, so index 2 with its count of 2 is held but not pressed, and the -1 at index 3 is
    // neither.
    const std::vector<int> counts = {0, 1, 2, -1, 1};
    EXPECT_EQ(Chapter3State::Held(counts), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(Chapter3State::Pressed(counts), (std::vector<int>{1, 4}));
    EXPECT_TRUE(Chapter3State::Held({}).empty());
}

TEST(Chapter3StateTest, ShapeCounter) {
    Chapter3State::Shapes shapes;
    shapes.PickedUp();
    shapes.PickedUp();
    EXPECT_EQ(shapes.Current, 2);
    // One placed: one fewer to place, and the refresh counts the pickup step again.
    shapes.Placed();
    // Current reads 1 here and not 3, because placing a shape restarts the pickup steps.
    shapes.PickedUp();
    EXPECT_EQ(shapes.Current, 1);
    EXPECT_EQ(shapes.count, 4);
    EXPECT_TRUE(shapes.Shown());
    // One shape left to place: the next placement takes the count to 0, which hides the counter.
    shapes.count = 1;
    shapes.Placed();
    EXPECT_FALSE(shapes.Shown());
}

}  // namespace
