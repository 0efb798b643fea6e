#include "puzzles/ProccessBook.h"

#include "boot/ConstName.h"
#include "engine/GameObject.h"
#include "engine/OutlineHighlight.h"
#include "mechanisms/InterGlow.h"

ProccessBook::ProccessBook() {
    SetReceivesFrameHooks(false);
}

void ProccessBook::SetTrue() {
    isTrue = true;
    if (InterGlow) {
        InterGlow->StopAllSequences();
        InterGlow->SetEnabled(false);
    }
    if (HighlightEffect) HighlightEffect->SetEnabled(false);
    gameObject().SetTag(std::string(ConstName::None));
}

std::optional<int> ProccessBook::KindOf(std::string_view name, char marker) {
    const std::size_t at = name.find(marker);
    if (at == std::string_view::npos || at + 1 >= name.size()) return std::nullopt;
    const char c = name[at + 1];
    if (c < '0' || c > '9') return std::nullopt;
    return c - '0';
}
