#pragma once
// The ways a run of the game scene is lost, and the game-over screen's title for each: the
// player reads what ended the run, a catch, the chemical spill, a fall or a bomb.

#include <string_view>

enum class LossKind {
    // A lose zone the game has no words for of its own.
    Other,
    Sheriff,
    Birds,
    Robot,
    Buffalo,
    Turtle,
    // Chapter three's chemical spill (lose zone 2).
    Spill,
    // The hole in chapter three's third floor (lose zone 3).
    Fall,
    // A bomb of the balloon gallery.
    Bomb,
};

// The localisation term of the game-over title for `kind`.
std::string_view LossTitleTerm(LossKind kind);

// The loss of a "GameOver" lose zone, by the trailing digit of its name (none: Other).
LossKind LoseZoneLoss(int trailingDigit);
