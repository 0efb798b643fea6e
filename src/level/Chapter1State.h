#pragma once
// Chapter one's state and rules, without a scene: the item counts (handcuffs, gun, bullets,
// badge, record), the item check that starts the countdown or the finish, the countdown's
// numbers, the finish flag, the shooting stage's hits and bullet stock, and the rule that makes
// the drone available. The level controller holds one and does what the answers call for
// (HUD, sequences, the sheriff).

#include <cstddef>
#include <vector>

class Chapter1State {
  public:
    // Slots of `data`, in the order of the first five stored item counters.
    static constexpr int kHandcuffs = 0;
    static constexpr int kGun = 1;
    static constexpr int kBullets = 2;
    static constexpr int kBadge = 3;
    static constexpr int kRecord = 4;
    static constexpr int kHandcuffsComplete = 3;
    static constexpr int kBulletsComplete = 5;
    // Hits on the shooting stage's targets that win it.
    static constexpr int kHitsToWin = 3;

    // What the item check finds.
    enum class ItemCheck {
        // Two slots or more are still empty.
        Missing,
        // Exactly one slot is empty: the countdown may start.
        LastMissing,
        // No slot is empty, but the handcuffs or bullets are short of their full count.
        AllHeld,
        // No slot is empty and handcuffs and bullets are at their full count: the finish.
        Complete,
    };

    // The item counts; every slot counts in the item check.
    std::vector<int> data = std::vector<int>(5, 0);
    // Set once the countdown's condition was met (one item missing) or all items are held.
    bool CheckTime = false;
    // Length of the countdown, in seconds, and the seconds left.
    int SetTimeSup = 5;
    int SetTimeleft = 0;
    // The finish has begun.
    bool checkWin = false;
    // Targets hit on the shooting stage.
    int FireFire = 0;

    // One more of item `index`; false (logged) for a slot that does not exist.
    bool Add(int index);
    // Item `index` set to `value`; false (logged) for a slot that does not exist.
    bool Set(int index, int value);
    // Bullets added to (or, negative, taken from) the stock; false when there is no bullet slot.
    bool AddBullets(int n);
    // The bullet stock (0 when there is no bullet slot).
    int Bullets() const;
    // A slot's count (0, logged, for a slot that does not exist).
    int Count(int index) const;

    // The item check; `LastMissing` also sets `CheckTime`.
    ItemCheck Check();
    // No slot empty; also sets `CheckTime` when so.
    bool Full();

    // The countdown: reset to its full length; untouched (still at its full length, so it has
    // not yet run a second, which is when a qualifying pickup may start it); still running (time
    // left and no finish); one second gone.
    void ResetCountdown();
    bool CountdownUntouched() const;
    bool CountdownRunning() const;
    void CountdownTick();

    // Starts the finish: false when it had already begun.
    bool BeginFinish();
    // A revive takes the finish back.
    void Revive();

    // One more target hit; the stage is won at `kHitsToWin`.
    void Hit();
    bool ShootingWon() const;

    // The drone is available once every one of the chapter's pins (at least one) and the remote
    // control are held.
    static bool DroneUnlocked(int pins, int pinsHeld, bool remoteHeld);
};
