#pragma once
// A book on the library's shelf. Its kind (1 to 3) is the digit after the first "h" of its
// name; it is in place when it stands in a position of the same kind. A book in place can no
// longer be targeted.

#include <optional>
#include <string_view>

#include "engine/core/Component.h"

namespace gw {
class OutlineHighlight;
}

class InterGlow;
class ViTri;

class ProccessBook : public gw::Behaviour {
    GW_COMPONENT(ProccessBook, gw::Behaviour);

  public:
    // The book stands in a position of its own kind.
    bool isTrue = true;
    ::InterGlow* InterGlow = nullptr;
    gw::OutlineHighlight* HighlightEffect = nullptr;
    // The position it occupies.
    ViTri* viTri = nullptr;

    void SetTrue();

    // The kind carried by a name: the digit after the first occurrence of `marker` ('h' for
    // shelf books, 'X' for positions); none when the name has no such digit. It reads nothing
    // but the name (ProccessBookNames.cpp), so tools can build it alone.
    static std::optional<int> KindOf(std::string_view name, char marker);
};
