/*
 * Settles a book in its right position: the flag is set, glow and outline go off, and the tag is
 * cleared.
 */
#include "puzzles/ProccessBook.h"

#include "boot/Tag.h"
#include "engine/core/GameObject.h"
#include "engine/render/OutlineHighlight.h"
#include "mechanisms/InterGlow.h"

void ProccessBook::SetTrue() {
    isTrue = true;
    if (InterGlow) {
        InterGlow->StopAllSequences();
        InterGlow->SetEnabled(false);
    }
    if (HighlightEffect) HighlightEffect->SetEnabled(false);
    SetTag(gameObject(), Tag::None);
}
