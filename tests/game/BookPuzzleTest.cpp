// Chapter two's book puzzles: carrying library books to their bookcases (wrong cases, the
// stored record and its restore), moving shelf books between positions (every row of the
// placement table), and the rewards that place books without the player.
#include <gtest/gtest.h>

#include "audio/AudioManagers.h"
#include "boot/ConstName.h"
#include "boot/Pref.h"
#include "enemies/BotChilldren.h"
#include "enemies/ProccessBotMap2.h"
#include "enemies/RandomMovement.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/motion/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshWalkable.h"
#include "engine/services/Services.h"
#include "engine/ui/Text.h"
#include "level/GameController.h"
#include "level/Map2.h"
#include "level/MapController.h"
#include "mechanisms/Items.h"
#include "mechanisms/OpenDoor.h"
#include "mechanisms/ProccessItem.h"
#include "mechanisms/ViTri.h"
#include "puzzles/DungSach.h"
#include "puzzles/ProccessBook.h"
#include "services/GameServices.h"
#include "testing/TestRuntime.h"
#include "ui/EventUi.h"
#include "ui/UiManager.h"

namespace {

// Makes shelf books from templates, builds a small chapter-two scene and plays both puzzles
// through the same interact call the HUD uses. A test calls Build, then Use on a book and Use on
// its destination; in between, events holds what is carried, with idSach at -1 for empty hands.
// Library books are numbered 0 to 5 and belong in the bookcase with that id, while shelf books
// have a kind from 1 to 3 and belong in a position of that kind, so one idSach value can mean
// either sort. Counts, icons, tags and the stored string show the result.
gw::Prefab ShelfBookTemplate(int kind) {
    return [kind] {
        auto book = gw::GameObject::Create("Book_h" + std::to_string(kind) + "_copy");
        book->SetTag("item");
        book->AddComponent<gw::Items>(gw::IdItem::XepSach);
        book->AddComponent<ProccessBook>();
        return book;
    };
}

struct BookFixture : ::testing::Test {
    gw::TestRuntime rt{0.02f};
    // These pointers are null until Build has loaded the scene, which owns the objects; a test
    // must call Build before anything else.
    GameController* gc = nullptr;
    UiManager* ui = nullptr;
    EventUi* events = nullptr;
    Map2* map2 = nullptr;
    RandomMovement* robot = nullptr;
    OpenDoor* door1 = nullptr;
    ProccessItem* lockedItem = nullptr;
    gw::Text* beDa = nullptr;
    gw::Text* sapXep = nullptr;
    // Shelf positions by kind; the first of each kind starts taken, the second free.
    std::array<std::array<ViTri*, 2>, 3> slots{};

    void Build(const std::function<void(gw::Scene&)>& extra = nullptr) {
        ServicesOf(rt.engine());
        // extra is captured by value because the engine keeps this callback after Build has
        // returned.
        rt.Register("S", 2, [this, extra](gw::Scene& s) {
            gw::GameObject& floor = s.CreateObject("Floor");
            // Half of the 0.1 thickness below zero, so the walkable top lies at height 0.
            floor.transform().SetPosition({0, -0.05f, 0});
            floor.AddComponent<gw::NavMeshWalkable>().SetSize({40, 0.1f, 40});
            gw::GameObject& a = s.CreateObject("Audio");
            AudioManagers& audio = a.AddComponent<AudioManagers>();
            audio.SFX = &a.AddComponent<gw::AudioSource>();
            // Each clip is named after its field by comparing addresses, and PlayCount looks the
            // sounds up by these names.
            for (auto* clip : {&audio.PickItem, &audio.CurrentBook, &audio.WrongBook, &audio.WinMap,
                               &audio.XanhRun})
                *clip = gw::AudioClip::Create(clip == &audio.PickItem      ? "PickItem"
                                              : clip == &audio.CurrentBook ? "CurrentBook"
                                              : clip == &audio.WrongBook   ? "WrongBook"
                                              : clip == &audio.WinMap      ? "WinMap"
                                                                           : "XanhRun",
                                              0.5f);
            gc = &s.CreateObject("GameController").AddComponent<GameController>();
            gw::GameObject& hud = s.CreateObject("Hud");
            ui = &hud.AddComponent<UiManager>();
            // Nine icons serve both puzzles: 0 to 5 for the library books, 6 to 8 for shelf kinds
            // 1 to 3, so kind k shows icon 5 + k.
            for (int i = 0; i < 9; ++i) {
                gw::GameObject& icon = s.CreateObject("Sach" + std::to_string(i), &hud.transform());
                // Hidden at the start, so an icon that is on means its book was picked up.
                icon.SetActive(false);
                ui->Sachs.push_back(&icon);
            }
            for (int i = 0; i < 8; ++i)
                ui->UiMission.push_back(&s.CreateObject("UiMission" + std::to_string(i)));
            ui->BeDaUi = &s.CreateObject("BeDaUi");
            beDa = &ui->BeDaUi->AddComponent<gw::Text>();
            ui->BeDatxt = beDa;
            ui->SachSapXepUi = &s.CreateObject("SachSapXepUi");
            sapXep = &ui->SachSapXepUi->AddComponent<gw::Text>();
            ui->SachSapXepUiTxt = sapXep;
            events = &s.CreateObject("EventUi").AddComponent<EventUi>();

            gw::GameObject& maps = s.CreateObject("MapController");
            MapController& mc = maps.AddComponent<MapController>();
            gw::GameObject& holder = s.CreateObject("Map2", &maps.transform());
            map2 = &holder.AddComponent<Map2>();
            mc.Map2 = map2;
            gw::Transform* root = &holder.transform();

            gw::GameObject& bot = s.CreateObject("Robot", root);
            robot = &bot.AddComponent<RandomMovement>();
            robot->agent = &bot.AddComponent<gw::NavMeshAgent>();
            robot->aus = &bot.AddComponent<gw::AudioSource>();
            robot->centrePoints = {&s.CreateObject("Centre", root).transform()};
            robot->Bot2 =
                &s.CreateObject("Detect", &bot.transform()).AddComponent<ProccessBotMap2>();
            robot->BotChilldren =
                &s.CreateObject("Catch", &bot.transform()).AddComponent<BotChilldren>();
            map2->RandomMovement = robot;
            map2->BotMap = robot->Bot2;

            gw::GameObject& d1 = s.CreateObject("openDoors[1]", root);
            door1 = &d1.AddComponent<OpenDoor>();
            door1->animator = &d1.AddComponent<gw::Animator>();
            door1->animator->AddParameter("status", 2);
            // The empty first entry puts this door at index 1, the one the end of the library
            // opens.
            map2->openDoors = {nullptr, door1};
            map2->VongBot = &s.CreateObject("VongBot", root);

            // Book n, bookcase n and the bookcase's id share one number, and that match is what
            // makes a bookcase the right one.
            for (int n = 0; n < 6; ++n) {
                gw::GameObject& book = s.CreateObject("Book" + std::to_string(n), root);
                book.SetTag("item");
                book.AddComponent<gw::Items>(gw::IdItem::Sach);
                map2->SachData.push_back(&book);
                gw::GameObject& tuSach = s.CreateObject("TuSachs[" + std::to_string(n) + "]", root);
                // x runs -5, -3, -1, 1, 3, 5. As no two bookcases share a spot, a test can tell
                // from the robot's target which one drew it.
                tuSach.transform().SetPosition({static_cast<float>(n) * 2 - 5, 0, 6});
                tuSach.AddComponent<gw::Items>(gw::IdItem::DungSach);
                DungSach& d = tuSach.AddComponent<DungSach>();
                d.id = n;
                d.Sach = &s.CreateObject("Model", &tuSach.transform());
                // The book model inside the bookcase stays hidden until the right book is put in,
                // so its showing is a sign of success.
                d.Sach->SetActive(false);
                map2->TuSachs.push_back(&d);
            }

            map2->GiaSach = &s.CreateObject("GiaSach", root).transform();
            map2->ViTris = &s.CreateObject("ViTris", root);
            // Off while no shelf book is carried; picking one up turns the positions on and
            // placing it turns them off.
            map2->ViTris->SetActive(false);
            for (int k = 1; k <= 3; ++k) {
                // Kinds start at 1 and lists at 0, so the template of kind k is at Sachs[k - 1],
                // and slots follows the same rule.
                map2->Sachs.push_back(ShelfBookTemplate(k));
                for (int i = 0; i < 2; ++i) {
                    gw::GameObject& p =
                        s.CreateObject("Slot_X" + std::to_string(k) + (i == 0 ? "_a" : "_b"), root);
                    p.SetTag("item");
                    p.AddComponent<gw::Items>(gw::IdItem::XepViTri);
                    ViTri& v = p.AddComponent<ViTri>();
                    // IsNull means free. Position _a starts taken although no book object stands
                    // there, and _b starts free.
                    v.IsNull = i == 1;
                    slots[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(i)] = &v;
                    map2->Positions(k)->push_back(&v);
                }
            }
            gw::GameObject& box = s.CreateObject("ProccessItem", root);
            lockedItem = &box.AddComponent<ProccessItem>();
            lockedItem->animator = &box.AddComponent<gw::Animator>();
            lockedItem->animator->AddParameter("status", 0);
            map2->ProccessItem = lockedItem;
            // Runs last, when the whole scene is wired, so it can rely on or change anything made
            // above.
            if (extra) extra(s);
        });
        rt.Load("S");
        rt.Frames(2);
    }

    // A shelf book of `kind` standing in `slot` (taken), in place or not.
    gw::GameObject& ShelfBook(int kind, ViTri& slot, bool inPlace) {
        // The book becomes a child of GiaSach, so the child count there tells how many shelf book
        // objects exist.
        gw::GameObject* book =
            rt.engine().Instantiate(map2->Sachs[static_cast<std::size_t>(kind - 1)], map2->GiaSach);
        auto* pk = book ? book->GetComponent<ProccessBook>() : nullptr;
        if (!pk) {
            ADD_FAILURE() << "the template made no shelf book";
            // The failure is recorded without stopping the test, and a reference must still be
            // returned, so an object sure to exist is given back.
            return *map2->ViTris;
        }
        // The link back to its position is what lets that position be freed when the book is
        // picked up or sorted away.
        pk->viTri = &slot;
        pk->isTrue = inPlace;
        slot.IsNull = false;
        // Does the bookkeeping of a misplaced book by hand: listed in gc->Book and counted in
        // SetSaiViTri. inPlace is taken at the caller's word and is not compared with the kind of
        // the slot.
        if (!inPlace) {
            gc->Book.push_back(book);
            gc->SetSaiViTri += 1;
        }
        return *book;
    }

    void Use(gw::GameObject& obj) {
        gw::Items* items = obj.GetComponent<gw::Items>();
        if (!items) {
            ADD_FAILURE() << obj.name() << " is not interactable";
            return;
        }
        // Stands in for the player facing the object: the event handler is given the target and
        // its id, as ClickInteract acts on these two.
        events->item = items;
        events->idItem = static_cast<int>(items->IdItem);
        events->ClickInteract();
    }
    gw::GameObject& LibraryBook(int n) { return *map2->SachData[static_cast<std::size_t>(n)]; }
    gw::GameObject& Case(int n) { return map2->TuSachs[static_cast<std::size_t>(n)]->gameObject(); }
    // kind counts from 1; i is 0 for the position that starts taken and 1 for the one that starts
    // free.
    gw::GameObject& Slot(int kind, int i) {
        return slots[static_cast<std::size_t>(kind - 1)][static_cast<std::size_t>(i)]->gameObject();
    }
    bool Icon(int i) const { return ui->Sachs[static_cast<std::size_t>(i)]->activeSelf(); }
    int Mission() const {
        // Returns the lowest panel that is on, or -1 with none on, so it names the current mission
        // only once the game has switched the others off.
        for (std::size_t i = 0; i < ui->UiMission.size(); ++i)
            if (ui->UiMission[i]->activeSelf()) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(BookFixture, BookcaseWithoutABookAndPickupWhileCarryingDoNothing) {
    Build();
    // Nothing is carried yet, so even bookcase 0, whose id is a valid book number, must stay
    // empty.
    Use(Case(0));
    EXPECT_FALSE(map2->TuSachs[0]->IsSet);
    Use(LibraryBook(3));
    EXPECT_EQ(events->idSach, 3);
    EXPECT_TRUE(Icon(3));
    Use(LibraryBook(4));
    EXPECT_EQ(events->idSach, 3);
    // The second book must stay in the world: hiding it without carrying it would lose it for
    // good.
    EXPECT_TRUE(LibraryBook(4).activeSelf());
    EXPECT_EQ(rt.PlayCount("PickItem"), 1);
}

TEST_F(BookFixture, WrongBookcaseKeepsTheBookAndSendsTheRobotEvenToAStillPlayer) {
    Build();
    Use(LibraryBook(2));
    Use(Case(4));
    EXPECT_EQ(events->idSach, 2);
    EXPECT_FALSE(map2->TuSachs[4]->IsSet);
    EXPECT_EQ(rt.PlayCount("WrongBook"), 1);
    EXPECT_TRUE(robot->IsMove1);
    // Bookcase 4 stands at x = 4 * 2 - 5 = 3. The robot is sent to that spot, not to wherever it
    // heard or saw the player.
    EXPECT_NEAR(robot->point.x, Case(4).transform().position().x, 1e-4);
    Use(Case(2));
    EXPECT_TRUE(map2->TuSachs[2]->IsSet);
    EXPECT_TRUE(map2->TuSachs[2]->Sach->activeSelf());
    EXPECT_EQ(events->idSach, -1);
    EXPECT_FALSE(Icon(2));
    EXPECT_EQ(beDa->text(), "1/6");
    // The record is a list of numbers, each followed by a comma, in the order the books were
    // placed.
    EXPECT_EQ(Pref::GetDataBook(rt.engine(), 0), "2,");
}

TEST_F(BookFixture, SixthBookEndsTheLibrary) {
    Build();
    // Sets the robot going first, so that the checks on its finish flag and disabled agent show
    // the ending stopped it.
    robot->SetRun(true);
    for (int n = 0; n < 6; ++n) {
        Use(LibraryBook(n));
        Use(Case(n));
    }
    // GetSach counts the books still missing, so it falls from 6 to 0.
    EXPECT_EQ(gc->GetSach(), 0);
    EXPECT_EQ(Pref::GetDataBook(rt.engine(), 0), "0,1,2,3,4,5,");
    EXPECT_EQ(Mission(), 6);
    EXPECT_FALSE(ui->BeDaUi->activeSelf()) << "the counter hides at 6";
    EXPECT_EQ(sapXep->text(), "0/8");
    EXPECT_TRUE(robot->BotChilldren->isFinish);
    EXPECT_FALSE(robot->agent->enabled());
    EXPECT_EQ(door1->animator->GetInteger("status"), OpenDoor::kOpen);
    EXPECT_FALSE(map2->VongBot->activeSelf());
    EXPECT_EQ(rt.PlayCount("WinMap"), 1);
}

TEST_F(BookFixture, StoredListNamingABookTwiceRestoresItOnce) {
    Build();
    // Writes the record directly and then reads it back as a stored game would be, with no book
    // carried or placed before.
    rt.engine().prefs().SetString(ConstName::DataBook, "2,0,2,");
    gc->GetDataBook();
    // Sach tallies how often a book was named, so book 2 shows 2, while GetSach counts different
    // books: 6 - 2 = 4 missing, not 3.
    EXPECT_EQ(gc->Sach[2], 2);
    EXPECT_EQ(gc->Sach[0], 1);
    EXPECT_EQ(gc->GetSach(), 4);
    EXPECT_TRUE(map2->TuSachs[2]->IsSet);
    EXPECT_FALSE(LibraryBook(2).activeSelf());
    EXPECT_EQ(map2->GetSach(), 4);
}

TEST_F(BookFixture, DamagedStoredListIsSkippedPieceByPiece) {
    Build();
    // One good piece among three bad ones: x is no number, 9 is above the last book and -3 is
    // below the first. Only entry 1 may be counted.
    rt.engine().prefs().SetString(ConstName::DataBook, "1,x,9,-3,");
    gc->GetDataBook();
    EXPECT_EQ(gc->Sach, (std::array<int, 6>{0, 1, 0, 0, 0, 0}));
}

// Every row of the placement table: the taken book was in place or not, the new position
// matches its kind or not.
struct ShelfCase {
    bool wasInPlace;
    bool matches;
    // The expected change in the number of misplaced books: +1 when a good book is spoiled, -1
    // when a bad one is put right, 0 otherwise.
    int change;
};
class ShelfMove : public BookFixture, public ::testing::WithParamInterface<ShelfCase> {};

TEST_P(ShelfMove, CountChangesByTheTable) {
    const ShelfCase c = GetParam();
    Build();
    // Seven other books out of place keep the count away from zero.
    gc->SetSaiViTri = 7;
    gw::GameObject& book = ShelfBook(1, *slots[0][0], c.wasInPlace);
    book.SetTag("item");
    // Read after the book is made, since a misplaced one adds itself: the count starts at 8 for it
    // and at 7 for one in place. Row {false, true, -1} therefore goes from 8 to 7.
    const int before = gc->SetSaiViTri;
    Use(book);
    EXPECT_EQ(events->idSach, 1);
    EXPECT_TRUE(Icon(6));
    EXPECT_TRUE(map2->ViTris->activeSelf());
    EXPECT_TRUE(slots[0][0]->IsNull) << "the position it left is free";
    // Both targets are the free second position of their kind, so only the match of kinds differs
    // between the rows.
    gw::GameObject& to = c.matches ? Slot(1, 1) : Slot(2, 1);
    Use(to);
    EXPECT_EQ(gc->SetSaiViTri - before, c.change);
    EXPECT_EQ(events->idSach, -1);
    EXPECT_FALSE(Icon(6));
    EXPECT_FALSE(map2->ViTris->activeSelf());
    // Placing makes a new copy instead of moving the old object, so the shelf now has two children
    // and the copy is the second. The check must stop the test here, as GetChild(1) would have
    // nothing to return otherwise.
    ASSERT_EQ(map2->GiaSach->childCount(), 2);
    gw::GameObject& placed = map2->GiaSach->GetChild(1)->gameObject();
    auto* pk = placed.GetComponent<ProccessBook>();
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->isTrue, c.matches);
    // A book in place loses its "item" tag for "none", while a misplaced one keeps a tag other
    // than that.
    EXPECT_EQ(placed.CompareTag("none"), c.matches);
    // The success sound is tied to the count going down, so moving a good book to another good
    // position stays silent.
    EXPECT_EQ(rt.PlayCount("CurrentBook"), c.change < 0 ? 1 : 0);
    const bool listed = std::ranges::find(gc->Book, &placed) != gc->Book.end();
    EXPECT_EQ(listed, c.change >= 0) << "a book left out of place (or moved in place to in "
                                        "place) joins the list";
}

INSTANTIATE_TEST_SUITE_P(Rows, ShelfMove,
                         ::testing::Values(ShelfCase{true, false, +1}, ShelfCase{true, true, 0},
                                           ShelfCase{false, true, -1}, ShelfCase{false, false, 0}));

TEST_F(BookFixture, LastShelfBookInPlaceOpensTheLockedObject) {
    Build();
    // A kind-3 book in a kind-1 position is the only one misplaced, so the count is 1 and the next
    // right placement brings it to 0, which ends the puzzle.
    gw::GameObject& book = ShelfBook(3, *slots[0][0], false);
    ASSERT_EQ(gc->SetSaiViTri, 1);
    Use(book);
    Use(Slot(3, 1));
    EXPECT_EQ(gc->SetSaiViTri, 0);
    EXPECT_EQ(lockedItem->animator->GetInteger("status"), 1);
    EXPECT_EQ(Mission(), 7);
    EXPECT_FALSE(ui->SachSapXepUi->activeSelf()) << "8 in place hides the counter";
}

TEST_F(BookFixture, TakenPositionTakesNoSecondBook) {
    Build();
    // Stands in a kind-2 position, so kind 1's first position keeps the taken mark it got in
    // Build.
    gw::GameObject& book = ShelfBook(1, *slots[1][0], false);
    Use(book);
    Use(Slot(1, 0));  // kind 1 but already taken
    EXPECT_EQ(events->idSach, 1);
    // Only the original is there: no copy was made, and the book is still in the player's hands.
    EXPECT_EQ(map2->GiaSach->childCount(), 1);
}

TEST_F(BookFixture, GetBookWithoutAFreePositionChangesNothing) {
    Build();
    ShelfBook(2, *slots[0][0], false);
    // The first kind-2 position is taken from the start; with the second one marked too,
    // GetBook(2) has nowhere to put a copy and must return false before it touches the count or
    // the list.
    slots[1][1]->IsNull = false;  // both kind-2 positions taken
    const int before = gc->SetSaiViTri;
    const std::size_t listed = gc->Book.size();
    EXPECT_FALSE(map2->GetBook(2));
    EXPECT_EQ(gc->SetSaiViTri, before);
    EXPECT_EQ(gc->Book.size(), listed);
    EXPECT_FALSE(map2->GetBook(7)) << "no such kind";
}

TEST_F(BookFixture, AutoSortKeepsABookThatFindsNoPosition) {
    Build();
    gw::GameObject& stuck = ShelfBook(2, *slots[0][0], false);
    slots[1][1]->IsNull = false;
    // Kind 3 still has a free position, so this book could be sorted. The final count of 2 shows
    // that one call tries only the head of the list and does not go on to the next book when that
    // fails.
    gw::GameObject& other = ShelfBook(3, *slots[1][1], false);
    map2->AutoSortX2();
    ASSERT_FALSE(gc->Book.empty());
    EXPECT_EQ(gc->Book.front(), &stuck) << "not lost: it stays listed";
    EXPECT_TRUE(stuck.activeSelf());
    EXPECT_EQ(gc->SetSaiViTri, 2);
    (void)other;
}

TEST_F(BookFixture, AutoSortPlacesTheFirstListedAndTheCarriedBook) {
    Build();
    // With the two books below the count is 8, and sorting both brings it back to 6. Starting
    // above zero keeps the puzzle's ending out of this test.
    gc->SetSaiViTri = 6;
    gw::GameObject& first = ShelfBook(1, *slots[1][0], false);
    gw::GameObject& carried = ShelfBook(3, *slots[0][0], false);
    // Picking it up frees kind 1's first position, which the sort then uses for the listed kind-1
    // book, while the carried one goes to kind 3's second position.
    Use(carried);
    ASSERT_EQ(events->idSach, 3);
    map2->AutoSortX2();
    EXPECT_EQ(gc->SetSaiViTri, 6);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_TRUE(gc->Book.empty());
    EXPECT_EQ(events->idSach, -1);
    EXPECT_FALSE(Icon(8));
    EXPECT_FALSE(slots[0][0]->IsNull)
        << "the first free kind-1 position: the one the carried book left";
    EXPECT_FALSE(slots[2][1]->IsNull);
    EXPECT_EQ(rt.PlayCount("CurrentBook"), 2);
}

// Once the library is done its door stays open, so a shelf book can be carried back to the
// bookcases; its kind (1 to 3) must not pass for the library book of that number.
TEST_F(BookFixture, BookcaseRefusesAShelfBookOfItsNumber) {
    Build();
    // Completes the library without carrying anything, which also plays its ending once.
    for (int n = 0; n < 6; ++n) map2->SetSach(n);
    ASSERT_EQ(Pref::GetDataBook(rt.engine(), 0), "0,1,2,3,4,5,");
    // The ending has already sounded, so the later check compares with this number instead of with
    // zero.
    const int wins = rt.PlayCount("WinMap");
    gw::GameObject& book = ShelfBook(2, *slots[0][0], false);
    Use(book);
    // The number 2 is now the shelf book's kind, yet it also equals the id of bookcase 2, so a
    // check of the number alone would accept it.
    ASSERT_EQ(events->idSach, 2);
    Use(Case(2));
    EXPECT_EQ(rt.PlayCount("WrongBook"), 1);
    EXPECT_EQ(events->idSach, 2) << "the shelf book stays carried";
    EXPECT_EQ(events->ProccessBook, book.GetComponent<ProccessBook>());
    EXPECT_TRUE(Icon(7)) << "its HUD icon stays on";
    EXPECT_EQ(Pref::GetDataBook(rt.engine(), 0), "0,1,2,3,4,5,");
    // Still 1 from the library's completion; a second tally would mean the shelf book had been
    // taken for library book 2.
    EXPECT_EQ(gc->Sach[2], 1);
    EXPECT_EQ(rt.PlayCount("WinMap"), wins) << "the library's ending does not play again";
    // It still goes onto the shelf.
    Use(Slot(2, 1));
    EXPECT_EQ(events->idSach, -1);
    EXPECT_EQ(gc->SetSaiViTri, 0);
}

TEST_F(BookFixture, AutoSortFreesThePositionTheBookLeft) {
    Build();
    // The misplaced book makes it 7 and its sorting brings it back to 6, so the count never
    // reaches zero.
    gc->SetSaiViTri = 6;
    gw::GameObject& misplaced = ShelfBook(2, *slots[0][0], false);
    map2->AutoSortX2();
    EXPECT_FALSE(misplaced.activeSelf());
    EXPECT_TRUE(gc->Book.empty());
    EXPECT_TRUE(slots[0][0]->IsNull) << "the position the removed book left";
    EXPECT_FALSE(slots[1][1]->IsNull) << "the copy's position";
    EXPECT_EQ(gc->SetSaiViTri, 6);
}

// Two rewards take the two books out of kind 1's positions; the two kind-1 books out of place
// then still find a free position of their kind each, and the shelf is done.
TEST_F(BookFixture, TwoSortRewardsLeaveThePositionsTheShelfNeeds) {
    Build();
    // Build marks three positions as taken with no book in them. All are freed here so that only
    // the four books below occupy any.
    for (auto& kind : slots)
        for (ViTri* v : kind) v->IsNull = true;
    // The order matters, as the sort takes the head of the list. The first call moves the kind-2
    // book to kind 2's second position, the next moves the kind-3 book to kind 3's second, and the
    // two kind-1 books are not reached.
    ShelfBook(2, *slots[0][0], false);
    ShelfBook(3, *slots[0][1], false);
    gw::GameObject& one = ShelfBook(1, *slots[1][0], false);
    gw::GameObject& other = ShelfBook(1, *slots[2][0], false);
    ASSERT_EQ(gc->SetSaiViTri, 4);
    map2->AutoSortX2();
    map2->AutoSortX2();
    // 4 - 2 = 2: the two kind-1 books are still misplaced, and both positions of their kind are
    // now free for them.
    EXPECT_EQ(gc->SetSaiViTri, 2);
    EXPECT_TRUE(slots[0][0]->IsNull);
    EXPECT_TRUE(slots[0][1]->IsNull);
    Use(one);
    Use(Slot(1, 0));
    Use(other);
    // The count goes 2, 1, 0 over the two placements, and only this last one opens the locked
    // object and shows mission 7.
    Use(Slot(1, 1));
    EXPECT_EQ(events->idSach, -1);
    EXPECT_EQ(gc->SetSaiViTri, 0);
    EXPECT_EQ(lockedItem->animator->GetInteger("status"), 1);
    EXPECT_EQ(Mission(), 7);
}

TEST_F(BookFixture, RewardsPlaceBooksWithoutThePlayer) {
    Build();
    Use(LibraryBook(0));
    // Book 0 is in the player's hands, so this one call places two books: the carried one and the
    // next missing one, book 1.
    map2->Get1Book(gc->Sach);
    EXPECT_TRUE(map2->TuSachs[0]->IsSet) << "the carried book";
    EXPECT_TRUE(map2->TuSachs[1]->IsSet) << "the lowest one neither carried nor placed";
    EXPECT_EQ(events->idSach, -1);
    // Books 0 and 1 are already placed, so the two lowest missing ones are 2 and 3. That makes
    // four in place and 6 - 4 = 2 missing, on which the map and the controller must agree.
    map2->GetX2Book();
    EXPECT_TRUE(map2->TuSachs[2]->IsSet);
    EXPECT_TRUE(map2->TuSachs[3]->IsSet);
    EXPECT_FALSE(map2->TuSachs[4]->IsSet);
    EXPECT_EQ(map2->GetSach(), 2);
    EXPECT_EQ(gc->GetSach(), 2);
}

}  // namespace
