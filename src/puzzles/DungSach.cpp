/*
 * Puts a bookcase into its solved state; each scene reference is checked first, so a missing one
 * skips its own step.
 */
#include "puzzles/DungSach.h"

#include "engine/core/GameObject.h"
#include "engine/render/OutlineHighlight.h"
#include "mechanisms/InterGlow.h"

void DungSach::SetWin() {
    if (HighlightEffect) HighlightEffect->SetEnabled(false);
    if (InterGlow) {
        InterGlow->StopAllSequences();
        InterGlow->SetEnabled(false);
    }
    if (Sach) Sach->SetActive(true);
    IsSet = true;
    if (tutorial) tutorial->SetActive(false);
}
