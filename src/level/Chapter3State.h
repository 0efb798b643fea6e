#pragma once
// Chapter three's state and rules, without a scene: the key cards held by card number and the
// locker cards, which card a card door's record takes, which pieces a stored list marks as
// pressed, and the HUD's shape counter (shapes held and not yet in the fridge). The level
// controller holds the cards, the HUD the shape counter.

#include <optional>
#include <span>
#include <vector>

class Chapter3State {
  public:
    // Key cards held, by card number.
    std::vector<int> card = std::vector<int>(5, 0);
    // Locker cards picked up.
    int cardTu = 0;

    // One more key card `id`; false (logged) for a card number that does not exist.
    bool AddCard(int id);
    // Key cards held, all numbers together.
    int CardTotal() const;
    // Whether a card of number `id` is held (false, logged, for a number that does not exist),
    // and one of them used up by a door (false when none was held).
    bool HasCard(int id) const;
    bool UseCard(int id);

    // The card a card door's stored record `n` took (record n takes the card of colour 4 - n);
    // none for a record no card belongs to.
    static std::optional<int> CardOfDoorRecord(int n);
    // Entries of `counts` above 0 (held key cards), and entries exactly 1 (pressed pieces).
    static std::vector<int> Held(std::span<const int> counts);
    static std::vector<int> Pressed(std::span<const int> counts);

    // The shape counter: shapes held (`Current`) and shapes not yet in the fridge (`count`).
    struct Shapes {
        int count = 5;
        int Current = 0;
        // One more shape picked up.
        void PickedUp() { Current += 1; }
        // A shape went into the fridge: one fewer to place; the counter then shows one more
        // picked up, as the HUD refreshes through the pickup step.
        void Placed() {
            count -= 1;
            Current -= 2;
        }
        // The counter is shown while shapes remain to be placed.
        bool Shown() const { return count != 0; }
    };
};
