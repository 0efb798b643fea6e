// Chapter two's part of the level controller: the bookcases' record, the shelf's misplaced
// count and the pillars destroyed by the buffalo.

#include <algorithm>
#include <string>

#include "audio/AudioManagers.h"
#include "boot/CommaList.h"
#include "boot/Pref.h"
#include "engine/core/Checked.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "level/GameContext.h"
#include "level/GameController.h"
#include "level/LevelHud.h"
#include "level/Map2.h"
#include "mechanisms/ProccessItem.h"
#include "mechanisms/ViTri.h"
#include "player/ProccessPlayer.h"
#include "puzzles/ProccessBook.h"

namespace {
constexpr int kShelvesCamera = 13;
// Tied to the schedule in `SetSach`: the view leaves for the shelves at 0 s and switches back at 3
// s with a 1 s blend, so it arrives at 4 s, just when the player is released and the blend time
// drops to 0. Change one of the two times and the other must follow.
constexpr float kLibraryFreeze = 4.0f;
constexpr float kShelvesShown = 3.0f;

// Null when the context holds no chapter two, so each caller tests the result.
Map2* Chapter2(gw::Engine& e) {
    return GameContext::Of(e).map2();
}
}  // namespace

int GameController::GetSach() const {
    return chapter2.BooksLeft();
}

// A book that `PlaceBook` turns down ends the call here, before anything is stored or the counter
// redrawn. An accepted one is stored at once, and the finish runs only when no book is left.
void GameController::SetSach(int id) {
    if (!chapter2.PlaceBook(id)) return;
    Pref::SetDataBook(engine(), std::to_string(id));
    const int left = chapter2.BooksLeft();
    LevelHud* ui = Hud();
    if (ui) ui->SetBeDaUi(chapter2.BooksPlaced());
    if (left != 0) return;
    ContinueMovePlayer(false, 0);
    ContinueMovePlayer(true, kLibraryFreeze);
    Run(BlendCamera(0, 1));
    Run(BlendCamera(kLibraryFreeze, 0));
    Run(ProccessCam(0, kShelvesCamera, 0));
    Run(ProccessCam(kShelvesCamera, 0, kShelvesShown));
    if (ui) ui->SetUiMission(6);
    if (AudioManagers* audio = AudioManagers::Ins) audio->SetSfx(audio->WinMap, 1);
    if (Map2* m2 = Chapter2(engine())) m2->SetWin();
}

void GameController::GetDataBook() {
    // With no stored list, or fewer than two pieces in it, the call leaves `s`, the books and the
    // shelves as they are. Otherwise `s` keeps the raw pieces, while the restore gets the entries
    // parsed from them.
    const Pref::ListPieces pieces = Pref::GetDataBook(engine());
    if (!pieces || pieces->size() < 2) return;
    s = *pieces;
    chapter2.RestoreBooks(CommaList::Entries(pieces));
    if (Map2* m2 = Chapter2(engine()))
        m2->SetTuSach(Sach);
    else
        gw::Log::Warning("GameController: no chapter-two holder to show the stored books");
}

void GameController::ProccessListBook(bool IsAdd, gw::GameObject* g) {
    chapter2.ListBook(IsAdd, g);
}

// The sign of `x` picks the side effect: -1 plays the book sound and leaves the list alone, while
// 0 or 1 appends `g` to it. Either way the change then goes to `ApplyMisplaced`, whose true result
// starts the finish below.
void GameController::SetVitri(int x, gw::GameObject* g) {
    if (x < 0) {
        if (AudioManagers* audio = AudioManagers::Ins) audio->SetSfx(audio->CurrentBook, 1);
    } else {
        ProccessListBook(true, g);
    }
    const bool sorted = chapter2.ApplyMisplaced(x);
    LevelHud* ui = Hud();
    if (ui) ui->SetSachSapXepUi(chapter2.ShelfPlaced());
    if (!sorted) return;
    Map2* m2 = Chapter2(engine());
    if (m2 && m2->ProccessItem) {
        gw::Transform& item = m2->ProccessItem->SetAni(1);
        if (ProccessPlayer)
            ProccessPlayer->StartSequence(ProccessPlayer->RotationCamera(&item, 0, true));
    } else {
        gw::Log::Warning("GameController: chapter two has no locked object to open");
    }
    if (ui) ui->SetMission7();
    // Outside the branch above, so the player is released after 1 s even when there was no locked
    // object to open.
    ContinueMovePlayer(true, 1);
}

int GameController::GetSaiViTri() const {
    return SetSaiViTri;
}

// `g` is purely an output: whatever it held is overwritten, with null when the list is empty, so
// callers must test it afterwards.
void GameController::SetAutoSortX2(gw::GameObject*& g) {
    g = chapter2.TakeFirstMisplaced();
    if (!g) return;
    g->SetActive(false);
    // The book leaves the shelf, so the position it stood in is free for another.
    if (::ProccessBook* pk = g->GetComponent<::ProccessBook>(); pk && pk->viTri) {
        // Freed through the book's own link, so this has to come before the link is cleared.
        pk->viTri->IsNull = true;
        pk->viTri = nullptr;
    }
}

void GameController::SetTruDestroy(int id) {
    chapter2.PillarDestroyed(id);
}

bool GameController::GetTruDestroy() const {
    return chapter2.Defeated();
}

bool GameController::IsAttackPillar() const {
    return chapter2.AttackPillar();
}
