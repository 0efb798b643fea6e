/*
 * Looks up the title term for a kind of loss, and the kind of loss for a lose zone's digit,
 * without keeping any state.
 */
#include "level/LossKind.h"

std::string_view LossTitleTerm(LossKind kind) {
    switch (kind) {
        case LossKind::Other:
            return "GAMEOVER_TITLE";
        case LossKind::Sheriff:
            return "GAMEOVER_TITLE_SHERIFF";
        case LossKind::Birds:
            return "GAMEOVER_TITLE_BIRDS";
        case LossKind::Robot:
            return "GAMEOVER_TITLE_ROBOT";
        case LossKind::Buffalo:
            return "GAMEOVER_TITLE_BUFFALO";
        case LossKind::Turtle:
            return "GAMEOVER_TITLE_TURTLE";
        case LossKind::Spill:
            return "GAMEOVER_TITLE_SPILL";
        case LossKind::Fall:
            return "GAMEOVER_TITLE_FALL";
        case LossKind::Bomb:
            return "GAMEOVER_TITLE_BOMB";
    }
    // Reached only by a value outside the enumerators; with no `default` above, compilers can warn
    // about a kind left without a case.
    return "GAMEOVER_TITLE";
}

LossKind LoseZoneLoss(int trailingDigit) {
    switch (trailingDigit) {
        case 2:
            return LossKind::Spill;
        case 3:
            return LossKind::Fall;
        // Digits without a case, such as 1 or 4, land here.
        default:
            return LossKind::Other;
    }
}
