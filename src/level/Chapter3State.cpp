/*
 * Keeps the key card counts and reads stored records and lists into card and piece numbers. Card
 * numbers are checked against the slots before use, so a bad one changes nothing.
 */
#include "level/Chapter3State.h"

#include <climits>
#include <numeric>

#include "engine/core/Checked.h"

namespace {
constexpr int kLastCard = 4;
constexpr const char* kWhat = "Chapter3State.card";
}  // namespace

bool Chapter3State::AddCard(int id) {
    int* c = gw::ElementAt(card, id, kWhat);
    if (!c) return false;
    *c += 1;
    return true;
}

int Chapter3State::CardTotal() const {
    return std::accumulate(card.begin(), card.end(), 0);
}

bool Chapter3State::HasCard(int id) const {
    const int* c = gw::ElementAt(card, id, kWhat);
    return c && *c > 0;
}

bool Chapter3State::UseCard(int id) {
    int* c = gw::ElementAt(card, id, kWhat);
    if (!c || *c <= 0) return false;
    *c -= 1;
    return true;
}

// Record 1 gives card 3 and record 4 gives card 0; record 5 would give -1, so it has none.
std::optional<int> Chapter3State::CardOfDoorRecord(int n) {
    // A damaged store can hold any int; 4 - INT_MIN does not fit an int.
    if (n < kLastCard - INT_MAX) return std::nullopt;
    const int c = kLastCard - n;
    if (c < 0) return std::nullopt;
    return c;
}

std::vector<int> Chapter3State::Held(std::span<const int> counts) {
    std::vector<int> held;
    for (size_t c = 0; c < counts.size(); ++c)
        if (counts[c] > 0) held.push_back(static_cast<int>(c));
    return held;
}

// The result holds positions, not counts: 1, 2, 0, 1 gives 0 and 3, since a 2 does not count as
// pressed.
std::vector<int> Chapter3State::Pressed(std::span<const int> counts) {
    std::vector<int> pressed;
    for (size_t n = 0; n < counts.size(); ++n)
        if (counts[n] == 1) pressed.push_back(static_cast<int>(n));
    return pressed;
}
