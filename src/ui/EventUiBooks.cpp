// Chapter two's book handlers of the interact button: the library books carried to their
// bookcases, and the shelf books moved between positions. One book, library or shelf, is carried
// at a time; `idSach` says which.

#include <optional>
#include <string>
#include <string_view>

#include "audio/AudioManagers.h"
#include "enemies/RandomMovement.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "level/Chapter2State.h"
#include "level/GameController.h"
#include "level/Map2.h"
#include "level/MapController.h"
#include "mechanisms/Btn_OpenDoor.h"
#include "mechanisms/Items.h"
#include "mechanisms/OpenCot.h"
#include "mechanisms/ViTri.h"
#include "player/ProccessPlayer.h"
#include "puzzles/DungSach.h"
#include "puzzles/ProccessBook.h"
#include "ui/EventUi.h"
#include "ui/UiManager.h"

namespace {
// Library books are numbered 0 to 5, so this is the first number that `BookNumber` refuses.
constexpr int kBooks = 6;
// HUD icons 6 to 8 show the carried shelf book of kinds 1 to 3.
constexpr int kShelfIconOffset = 5;
constexpr int kGet1BookPopUp = 17;
constexpr int kPutAllPopUp = 18;
constexpr int kOneColorPopUp = 19;
// Popups only offered while enough books remain.
constexpr int kGet1BookAbove = 2;
constexpr int kPutAllAbove = 1;
// The test is strictly greater, so the offer needs `SetSaiViTri` at 5 or more.
constexpr int kOneColorAbove = 4;

// Null when there is no map controller or it holds no chapter-two map; every caller tests the
// result before using it.
Map2* Chapter2() {
    return MapController::Ins ? MapController::Ins->Map2 : nullptr;
}

// A library book's number: the last character of its name.
std::optional<int> BookNumber(std::string_view name) {
    // A name ending in 4 gives 4; one ending in 7 is a digit but no library book, so it gives
    // nothing, the same as a name without a digit.
    const std::optional<int> n = ProccessPlayer::TrailingDigit(name);
    if (!n || *n >= kBooks) return std::nullopt;
    return n;
}

// The empty case is tested before the value is read, so callers can pass a failed name parse
// straight in. Kinds 1 and 3 pass, 0 and 4 do not.
bool IsKind(const std::optional<int>& kind) {
    return kind && *kind >= 1 && *kind <= 3;
}

// Takes a pointer to member rather than a clip, so callers can name a clip without first testing
// that the audio hub exists.
void Sfx(AudioManagers::Clip AudioManagers::*clip) {
    if (AudioManagers* audio = AudioManagers::Ins) audio->SetSfx(audio->*clip, 1);
}

// Status 1 goes with taking a book and 0 with giving it up. Library books pass their own number as
// `id`; shelf books pass their kind plus `kShelfIconOffset`.
void ShowIcon(int status, int id) {
    if (UiManager* ui = UiManager::ins) ui->SetSach(status, id);
}
}  // namespace

// Takes the selected library book into an empty hand. `ProccessBook` is left alone, because
// `SetSach` reads a null there as the sign of a library book.
void EventUi::GetSach() {
    if (idSach != -1) return;
    gw::GameObject* book = SelectedObject("GetSach");
    if (!book) return;
    const std::optional<int> n = BookNumber(book->name());
    // Refused before any state changes, so the book stays visible and the hand stays empty.
    if (!n) {
        gw::Log::Warning("EventUi: library book '{}' does not end in a book number 0 to 5",
                         book->name());
        return;
    }
    Sfx(&AudioManagers::PickItem);
    idSach = *n;
    book->SetActive(false);
    ShowIcon(1, idSach);
    const Map2* m2 = Chapter2();
    if (m2 && m2->GetSach() > kGet1BookAbove) OfferPopUp(kGet1BookPopUp, "Get1Book");
}

// Tries the carried book on the selected bookcase. A match empties the hand; a mismatch leaves
// `idSach` and the icon as they are, so the player can go on to another bookcase.
void EventUi::SetSach() {
    if (idSach == -1) return;
    gw::GameObject* obj = SelectedObject("SetSach");
    DungSach* tuSach = obj ? obj->GetComponent<DungSach>() : nullptr;
    if (!tuSach) {
        if (obj) gw::Log::Warning("EventUi: '{}' is not a bookcase", obj->name());
        return;
    }
    // A carried shelf book holds its kind (1 to 3) in `idSach`, which a bookcase's number may
    // equal; a bookcase takes library books only.
    const bool libraryBook = ProccessBook == nullptr;
    // Library book 3 fits the bookcase with id 3. A shelf book of kind 3 also has `idSach` 3, but
    // its `ProccessBook` is set, so it falls through to the wrong-book sound.
    if (libraryBook && idSach == tuSach->id) {
        ShowIcon(0, idSach);
        Sfx(&AudioManagers::CurrentBook);
        if (GameController* gc = GameController::ins) gc->SetSach(idSach);
        // Cleared only after the icon and the controller have been given the number.
        idSach = -1;
        tuSach->SetWin();
        const Map2* m2 = Chapter2();
        if (m2 && m2->GetSach() > kPutAllAbove) OfferPopUp(kPutAllPopUp, "GetX2Book");
        return;
    }
    Sfx(&AudioManagers::WrongBook);
    // The robot comes to see who is fiddling with that bookcase, moving or not.
    const Map2* m2 = Chapter2();
    if (m2 && m2->RandomMovement) m2->RandomMovement->Move1(tuSach->transform().position());
}

// Lifts a shelf book off its position. Both the kind and the component are checked first, so a
// badly named book changes nothing. `DatSach` or `ProccessGetBook` ends the carrying.
void EventUi::LaySach() {
    if (idSach != -1) return;
    gw::GameObject* book = SelectedObject("LaySach");
    if (!book) return;
    const std::optional<int> kind = ProccessBook::KindOf(book->name(), 'h');
    ::ProccessBook* pk = book->GetComponent<::ProccessBook>();
    if (!IsKind(kind) || !pk) {
        gw::Log::Warning("EventUi: '{}' is not a shelf book with a kind 1 to 3 after its h",
                         book->name());
        return;
    }
    Map2* m2 = Chapter2();
    if (m2 && m2->ViTris) m2->ViTris->SetActive(true);
    Sfx(&AudioManagers::PickItem);
    // Kept for the whole carry: `CheckSachTrue` later reads this book's `isTrue` to learn whether
    // it was lifted from a right position.
    ProccessBook = pk;
    // Frees the position being left, otherwise `DatSach` would refuse it as taken.
    if (pk->viTri) pk->viTri->IsNull = true;
    GameController* gc = GameController::ins;
    if (gc) gc->ProccessListBook(false, book);
    name = book->name();
    idSach = *kind;
    book->SetActive(false);
    item = nullptr;
    // A book of kind 2 shows icon 7.
    ShowIcon(1, idSach + kShelfIconOffset);
    if (gc && gc->SetSaiViTri > kOneColorAbove) OfferPopUp(kOneColorPopUp, "SortAutoX2Book");
}

// Puts the carried shelf book down by making a new one at the selected position; the object hidden
// by `LaySach` is not shown again. Until the new book exists, every exit leaves `idSach` set, so
// the book is still carried.
void EventUi::DatSach() {
    if (idSach == -1) return;
    gw::GameObject* slot = SelectedObject("DatSach");
    if (!slot) return;
    const std::optional<int> kind = ProccessBook::KindOf(slot->name(), 'X');
    ViTri* position = slot->GetComponent<ViTri>();
    if (!IsKind(kind) || !position) {
        gw::Log::Warning("EventUi: '{}' is not a shelf position with a kind 1 to 3 after its X",
                         slot->name());
        return;
    }
    // Two books never share a position; the book stays carried.
    if (!position->IsNull) {
        gw::Log::Info("EventUi: shelf position '{}' is taken", slot->name());
        return;
    }
    Map2* m2 = Chapter2();
    if (!m2) {
        gw::Log::Warning("EventUi: no chapter-two holder for the shelf");
        return;
    }
    if (m2->ViTris) m2->ViTris->SetActive(false);
    name = slot->name();
    // `CheckSachTrue` compares this with `idSach`, so it must be set before that call.
    idViTri = *kind;
    gw::GameObject* placed = m2->MakeShelfBook(idSach, *position);
    ::ProccessBook* pk = placed ? placed->GetComponent<::ProccessBook>() : nullptr;
    if (!pk) {
        gw::Log::Warning("EventUi: the shelf-book template of kind {} made no shelf book", idSach);
        // Undoes the steps above: the positions come back and `idViTri` is emptied. The position
        // was not yet marked as taken, so the player can try again.
        if (m2->ViTris) m2->ViTris->SetActive(true);
        idViTri = -1;
        return;
    }
    pk->viTri = position;
    position->IsNull = false;
    // Must run before the resets below, since `CheckSachTrue` still needs `ProccessBook`, `idSach`
    // and `idViTri`.
    if (GameController* gc = GameController::ins) gc->SetVitri(CheckSachTrue(pk), placed);
    ProccessBook = nullptr;
    ShowIcon(0, idSach + kShelfIconOffset);
    idSach = -1;
    idViTri = -1;
    item = nullptr;
}

// Marks the new book right or wrong and returns the change for the controller's count. Lifting a
// kind 2 book from a wrong position and placing it on one of kind 2 passes false, then true, to
// `MisplacedChange`.
int EventUi::CheckSachTrue(::ProccessBook* pk) {
    if (!pk) return 0;
    // Read from the lifted book, not from `pk`, which has only just been made.
    const bool wasInPlace = ProccessBook ? ProccessBook->isTrue : false;
    const bool matches = idSach == idViTri;
    if (matches)
        pk->SetTrue();
    else
        pk->isTrue = false;
    return Chapter2State::MisplacedChange(wasInPlace, matches);
}

// Empties the hand and returns the number that was in it, or -1 if nothing was carried. No
// bookcase is touched here; that is left to the caller.
int EventUi::GetSachByAds() {
    ShowIcon(0, idSach);
    Sfx(&AudioManagers::CurrentBook);
    const int carried = idSach;
    idSach = -1;
    return carried;
}

// Ends a shelf carry without placing a book or reporting to the controller. The icon goes first
// because its number comes from `idSach`.
void EventUi::ProccessGetBook() {
    ShowIcon(0, idSach + kShelfIconOffset);
    if (Map2* m2 = Chapter2(); m2 && m2->ViTris) m2->ViTris->SetActive(false);
    item = nullptr;
    ProccessBook = nullptr;
    idSach = -1;
    idViTri = -1;
}

// Sends the drone to the target of the selected switch. The tutorial is hidden only once a door
// control has been found.
void EventUi::TruMove() {
    Btn_OpenDoor* button = item ? item->gameObject().GetComponent<Btn_OpenDoor>() : nullptr;
    if (!button) {
        gw::Log::Warning("EventUi: the selected pillar switch has no door control");
        return;
    }
    if (GameController* gc = GameController::ins) gc->SetDroneMove(button->target);
    if (UiManager* ui = UiManager::ins) ui->DisPlayTutorial(false);
}

// Works like `TruMove`, but takes the target from an `OpenCot` and leaves the tutorial as it is.
void EventUi::OpenDoorDrone2() {
    OpenCot* column = item ? item->gameObject().GetComponent<OpenCot>() : nullptr;
    if (!column) {
        gw::Log::Warning("EventUi: the selected column switch has no switch");
        return;
    }
    if (GameController* gc = GameController::ins) gc->SetDroneMove(column->target);
}
