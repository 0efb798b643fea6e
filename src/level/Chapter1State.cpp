/*
 * Keeps chapter one's numbers and flags and answers what they call for, without starting anything
 * itself. Pickups change `data`, and `Check` and `Full` judge it by its zero slots.
 * `ResetCountdown` has to come before `CountdownUntouched` can be true, because the clock begins
 * at 0 and not at its full length.
 */
#include "level/Chapter1State.h"

#include <algorithm>

#include "engine/core/Checked.h"

namespace {
constexpr const char* kWhat = "Chapter1State.data";
}  // namespace

bool Chapter1State::Add(int index) {
    int* slot = gw::ElementAt(data, index, kWhat);
    if (!slot) return false;
    *slot += 1;
    return true;
}

bool Chapter1State::Set(int index, int value) {
    int* slot = gw::ElementAt(data, index, kWhat);
    if (!slot) return false;
    *slot = value;
    return true;
}

bool Chapter1State::AddBullets(int n) {
    if (data.size() <= kBullets) return false;
    data[kBullets] += n;
    return true;
}

int Chapter1State::Bullets() const {
    return data.size() > kBullets ? data[kBullets] : 0;
}

int Chapter1State::Count(int index) const {
    const int* slot = gw::ElementAt(data, index, kWhat);
    return slot ? *slot : 0;
}

// Counts 3, 1, 5, 0, 1 have one zero and give `LastMissing`; 2, 1, 5, 1, 1 give `AllHeld`, as the
// handcuffs are below 3; 3, 1, 5, 1, 1 give `Complete`.
Chapter1State::ItemCheck Chapter1State::Check() {
    const auto empty = std::count(data.begin(), data.end(), 0);
    if (empty == 0) {
        // The size test for the bullet slot covers the handcuffs too, whose slot comes earlier.
        const bool complete = data.size() > kBullets && data[kHandcuffs] == kHandcuffsComplete &&
                              data[kBullets] == kBulletsComplete;
        return complete ? ItemCheck::Complete : ItemCheck::AllHeld;
    }
    if (empty == 1) {
        CheckTime = true;
        return ItemCheck::LastMissing;
    }
    return ItemCheck::Missing;
}

bool Chapter1State::Full() {
    const bool full = std::none_of(data.begin(), data.end(), [](int v) { return v == 0; });
    if (full) CheckTime = true;
    return full;
}

void Chapter1State::ResetCountdown() {
    SetTimeleft = SetTimeSup;
}

bool Chapter1State::CountdownUntouched() const {
    return SetTimeleft == SetTimeSup;
}

bool Chapter1State::CountdownRunning() const {
    return SetTimeleft > 0 && !checkWin;
}

void Chapter1State::CountdownTick() {
    // Two countdowns started within one second both count down the one clock.
    SetTimeleft -= 1;
}

// Only the first caller gets true, so the finish cannot be started twice before `Revive` clears
// the flag.
bool Chapter1State::BeginFinish() {
    if (checkWin) return false;
    checkWin = true;
    return true;
}

void Chapter1State::Revive() {
    checkWin = false;
}

void Chapter1State::Hit() {
    FireFire += 1;
}

bool Chapter1State::ShootingWon() const {
    return FireFire >= kHitsToWin;
}

bool Chapter1State::DroneUnlocked(int pins, int pinsHeld, bool remoteHeld) {
    return remoteHeld && pins > 0 && pinsHeld == pins;
}
