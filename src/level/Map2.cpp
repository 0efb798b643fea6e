/*
 * Runs chapter two's rewards and scripted moments on the library books, the shelf and the arena.
 * Two numberings are in use: library books count from 0 and are placed through SetSach, which
 * updates bookcase, floor object and GameController together, while shelf books have kinds 1 to 3
 * and go through GetBook, which fills a free ViTri with a new copy. The active state of a SachData
 * entry records whether that book still lies about, so GetSach and GetX2Book see the effect of
 * earlier placements.
 */
#include "level/Map2.h"

#include "audio/AudioManagers.h"
#include "enemies/Buff_low.h"
#include "enemies/RandomMovement.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Checked.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "level/GameController.h"
#include "mechanisms/Btn_OpenDoor.h"
#include "mechanisms/OpenDoor.h"
#include "mechanisms/ViTri.h"
#include "puzzles/DungSach.h"
#include "puzzles/ProccessBook.h"
#include "ui/EventUi.h"

namespace {
// Must equal the length of the std::array<int, 6> parameters below, because the loops index those
// arrays without a bounds check.
constexpr int kBooks = 6;
constexpr int kRewardBooks = 2;
constexpr int kLibraryDoor = 1;
}  // namespace

int Map2::GetSach() const {
    int lying = 0;
    for (const gw::GameObject* book : SachData)
        if (book && book->activeSelf()) ++lying;
    return lying;
}

void Map2::SetSach(int id) {
    DungSach** tuSach = gw::ElementAt(TuSachs, id, "Map2.TuSachs");
    // An id with no entry in TuSachs ends the call before anything changes. An entry that exists
    // but is null only skips the bookcase; the book is still hidden and recorded.
    if (!tuSach) return;
    if (*tuSach) (*tuSach)->SetWin();
    if (gw::GameObject** book = gw::ElementAt(SachData, id, "Map2.SachData"); book && *book)
        (*book)->SetActive(false);
    if (GameController* gc = GameController::ins) gc->SetSach(id);
}

// Unlike SetSach, this changes only the scene: the counts passed in are read and nothing is
// reported to GameController.
void Map2::SetTuSach(const std::array<int, 6>& id) {
    for (int n = 0; n < kBooks; ++n) {
        if (id[static_cast<std::size_t>(n)] == 0) continue;
        if (DungSach** tuSach = gw::ElementAt(TuSachs, n, "Map2.TuSachs"); tuSach && *tuSach)
            (*tuSach)->SetWin();
        if (gw::GameObject** book = gw::ElementAt(SachData, n, "Map2.SachData"); book && *book)
            (*book)->SetActive(false);
    }
}

void Map2::Get1Book(const std::array<int, 6>& id) {
    EventUi* ui = EventUi::instance;
    const int carried = ui ? ui->idSach : -1;
    for (int n = 0; n < kBooks; ++n) {
        // The carried book is skipped here because it is placed separately below. With book 1
        // carried and only book 0 already counted, the loop passes 0 and 1 and places 2. A carried
        // value of -1 matches no index, so nothing is skipped for it.
        if (n == carried || id[static_cast<std::size_t>(n)] != 0) continue;
        SetSach(n);
        break;
    }
    // The popup is offered right after a pickup; a reward that comes later finds nothing carried.
    if (ui && ui->idSach != -1) SetSach(ui->GetSachByAds());
}

void Map2::GetX2Book() {
    int placed = 0;
    for (int n = 0; n < static_cast<int>(SachData.size()) && placed < kRewardBooks; ++n) {
        gw::GameObject* book = SachData[static_cast<std::size_t>(n)];
        if (!book || !book->activeSelf()) continue;
        SetSach(n);
        ++placed;
    }
}

void Map2::AutoSortX2() {
    GameController* gc = GameController::ins;
    if (!gc) return;
    // The first book out of place leaves the list only once a position of its kind took a copy
    // of it; without one it stays where it is and still counts.
    gw::GameObject* first = gc->Book.empty() ? nullptr : gc->Book.front();
    if (first) {
        const std::optional<int> kind = ProccessBook::KindOf(first->name(), 'h');
        if (!kind) gw::Log::Warning("Map2: shelf book '{}' has no kind after its h", first->name());
        if (kind && GetBook(*kind)) {
            gw::GameObject* g = nullptr;
            gc->SetAutoSortX2(g);
        }
    } else {
        gw::Log::Info("Map2: no shelf book is out of place");
    }
    EventUi* ui = EventUi::instance;
    // idSach is used here as a shelf kind, while Get1Book compares it with library book numbers;
    // in both, -1 means nothing is carried.
    if (!ui || ui->idSach == -1) return;
    // The carried book, likewise, is forgotten only once it is on the shelf again.
    if (GetBook(ui->idSach)) ui->ProccessGetBook();
}

std::vector<ViTri*>* Map2::Positions(int kind) {
    switch (kind) {
        case 1:
            return &ViTri1;
        case 2:
            return &ViTri2;
        case 3:
            return &ViTri3;
        default:
            return nullptr;
    }
}

gw::GameObject* Map2::MakeShelfBook(int kind, ViTri& position) {
    // Kinds start at 1 and templates at 0, so kind 3 uses Sachs[2].
    const gw::Prefab* tmpl = gw::ElementAt(Sachs, kind - 1, "Map2.Sachs");
    if (!tmpl || !*tmpl) {
        gw::Log::Warning("Map2: no shelf-book template of kind {}", kind);
        return nullptr;
    }
    gw::GameObject* book = engine().Instantiate(*tmpl, &position.transform());
    if (!book) return nullptr;
    // The zero offset is applied while the copy is still a child of the position marker, which
    // centres it there. After the move under GiaSach the same offset would mean the shelf's own
    // origin.
    book->transform().SetLocalPosition(gw::Vec3{0, 0, 0});
    if (GiaSach) book->transform().SetParent(GiaSach, true);
    return book;
}

bool Map2::GetBook(int id) {
    std::vector<ViTri*>* positions = Positions(id);
    if (!positions) return false;
    ViTri* free = nullptr;
    for (ViTri* p : *positions)
        if (p && p->IsNull) {
            free = p;
            break;
        }
    if (!free) {
        gw::Log::Info("Map2: no free shelf position of kind {}", id);
        return false;
    }
    gw::GameObject* book = MakeShelfBook(id, *free);
    if (!book) return false;
    // The position is claimed only once the copy exists; when MakeShelfBook fails, the return
    // above leaves it free for a later call.
    free->IsNull = false;
    ProccessBook* pk = book->GetComponent<ProccessBook>();
    if (pk) pk->viTri = free;
    if (GameController* gc = GameController::ins)
        gc->SetVitri(-1, gc->Book.empty() ? nullptr : gc->Book.front());
    if (pk) pk->SetTrue();
    return true;
}

void Map2::SetWin() {
    if (RandomMovement) RandomMovement->StopAgent();
    if (OpenDoor** door = gw::ElementAt(openDoors, kLibraryDoor, "Map2.openDoors"); door && *door)
        (*door)->SetAniDoor(OpenDoor::kOpen);
    if (RandomMovement) RandomMovement->StopAudio();
    if (VongBot) VongBot->SetActive(false);
}

void Map2::MovePillars() {
    GameController* gc = GameController::ins;
    if (!gc) return;
    const auto raise = [this](int index) {
        Btn_OpenDoor** button = gw::ElementAt(btn_MovePillars, index, "Map2.btn_MovePillars");
        if (button && *button) (*button)->OpenTru();
    };
    // Index 0 raises two switches, 1 and 5; the other handled values raise the switch one higher,
    // so 3 raises 4 and 8 raises 9. The list therefore has to reach index 9. A value of 4, or one
    // outside 0 to 8, raises nothing.
    switch (gc->IdDieuKhien) {
        case 0:
            raise(1);
            raise(5);
            break;
        case 1:
        case 2:
        case 3:
            raise(gc->IdDieuKhien + 1);
            break;
        case 5:
        case 6:
        case 7:
        case 8:
            raise(gc->IdDieuKhien + 1);
            break;
        default:
            break;
    }
}

gw::Sequence Map2::ProccessDomDom() {
    // Runs on the player's events; the holder may be gone by the time the wait ends.
    const gw::LifeId alive = lifeId();
    co_await gw::WaitForSeconds(1);
    if (!alive.alive()) co_return;
    if (!buff_Low) {
        gw::Log::Warning("Map2: no buffalo for the entrance");
        co_return;
    }
    buff_Low->SetAni(Buff_low::kReady);
    // The attack is started on the buffalo and not awaited, so CollierPlayer is activated without
    // waiting for it to finish.
    buff_Low->StartSequence(buff_Low->AttackDoor(2));
    if (CollierPlayer) CollierPlayer->SetActive(true);
}
