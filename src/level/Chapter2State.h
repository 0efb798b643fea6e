#pragma once
// Chapter two's state and rules, without a scene: the library's books per bookcase (`Sach`) and
// the store's record of them, the shelf's misplaced count and its list of misplaced books, and
// the pillars the buffalo destroyed with the defeat rule. The level controller holds one and
// does what the answers call for (HUD, cameras, the chapter-two holder).

#include <array>
#include <span>
#include <string>
#include <vector>

namespace gw {
class GameObject;
}  // namespace gw

class Chapter2State {
  public:
    static constexpr int kBooks = 6;
    static constexpr int kShelfBooks = 8;

    // Books per bookcase number.
    std::array<int, kBooks> Sach{};
    bool IsSach = false;
    // The books' record as read from the store.
    std::vector<std::string> s;
    // Books standing in a wrong position on the shelf.
    int SetSaiViTri = 0;
    // The misplaced books, in the order they went wrong; the automatic sort takes the first.
    std::vector<gw::GameObject*> Book;
    // Pillars destroyed, in order.
    std::vector<int> IdTrus;
    // The character stands on pillar `idTru` (`IsUp`), or on the ground (`IsDown`, -1).
    bool IsUp = false;
    bool IsDown = true;
    int idTru = -1;

    // Book `id` placed in its bookcase; false (logged) for a bookcase that does not exist.
    bool PlaceBook(int id);
    // Bookcases still without their book.
    int BooksLeft() const;
    // The books placed, for the HUD's "n/6".
    int BooksPlaced() const;
    // The stored books' numbers put back (bad numbers logged and skipped).
    void RestoreBooks(std::span<const int> placed);

    // A change of the misplaced count; true when the shelf is sorted afterwards.
    bool ApplyMisplaced(int change);
    // Books in their right position, for the HUD's "n/8".
    int ShelfPlaced() const;
    // The change of the misplaced count a placement makes: the book taken stood right
    // (`wasInPlace`) and the new position is its own (`matches`).
    static int MisplacedChange(bool wasInPlace, bool matches);
    // A misplaced book appended (`add`) or removed; null is ignored.
    void ListBook(bool add, gw::GameObject* book);
    // The first misplaced book taken off the list; null when there is none.
    gw::GameObject* TakeFirstMisplaced();

    // The pillars: one destroyed; defeat once pillar 2, or pillars 0 and 1, are gone; the
    // character now stands on pillar `id` (`up`) or on the ground; the buffalo charges the pillar
    // the character stands on.
    void PillarDestroyed(int id);
    bool Defeated() const;
    void StandOn(bool up, int id);
    bool AttackPillar() const;
};
