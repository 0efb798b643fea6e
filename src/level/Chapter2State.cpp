/*
 * Holds chapter two's book, shelf and pillar rules as plain counts and lists. Bookcases are judged
 * by their zero slots, the shelf by a running count of misplaced books, and defeat by the recorded
 * pillar numbers.
 */
#include "level/Chapter2State.h"

#include <algorithm>

#include "engine/core/Checked.h"

bool Chapter2State::PlaceBook(int id) {
    int* count = gw::ElementAt(Sach, id, "Chapter2State.Sach");
    if (!count) return false;
    *count += 1;
    return true;
}

int Chapter2State::BooksLeft() const {
    return static_cast<int>(std::count(Sach.begin(), Sach.end(), 0));
}

// Counts filled bookcases, not books: 2, 0, 1, 0, 0, 0 leaves four empty, so the answer is 2.
int Chapter2State::BooksPlaced() const {
    return kBooks - BooksLeft();
}

void Chapter2State::RestoreBooks(std::span<const int> placed) {
    for (const int n : placed)
        if (int* count = gw::ElementAt(Sach, n, "Chapter2State.Sach (stored books)")) *count += 1;
}

bool Chapter2State::ApplyMisplaced(int change) {
    SetSaiViTri += change;
    return SetSaiViTri == 0;
}

int Chapter2State::ShelfPlaced() const {
    return kShelfBooks - SetSaiViTri;
}

// A book moved from its right place to a wrong one gives 1, the reverse gives -1, and wrong to
// wrong gives 0.
int Chapter2State::MisplacedChange(bool wasInPlace, bool matches) {
    if (wasInPlace) return matches ? 0 : 1;
    return matches ? -1 : 0;
}

void Chapter2State::ListBook(bool add, gw::GameObject* book) {
    if (!book) return;
    if (add)
        Book.push_back(book);
    else
        std::erase(Book, book);
}

gw::GameObject* Chapter2State::TakeFirstMisplaced() {
    if (Book.empty()) return nullptr;
    gw::GameObject* first = Book.front();
    Book.erase(Book.begin());
    return first;
}

void Chapter2State::PillarDestroyed(int id) {
    IdTrus.push_back(id);
}

// Neither the order of the pillars nor a repeated number matters.
bool Chapter2State::Defeated() const {
    const auto has = [this](int n) { return std::ranges::find(IdTrus, n) != IdTrus.end(); };
    return has(2) || (has(0) && has(1));
}

void Chapter2State::StandOn(bool up, int id) {
    idTru = id;
    IsUp = up;
    IsDown = !up;
}

bool Chapter2State::AttackPillar() const {
    return IsUp && idTru >= 0;
}
