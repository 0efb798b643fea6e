#pragma once
// A bookcase of the library: it takes the one book whose number is its `id`. Placing the book
// shows it on the case and puts out the case's highlight.

#include "engine/core/Component.h"

namespace gw {
class GameObject;
class OutlineHighlight;
}  // namespace gw

class InterGlow;

class DungSach : public gw::Behaviour {
    GW_COMPONENT(DungSach, gw::Behaviour);

  public:
    gw::OutlineHighlight* HighlightEffect = nullptr;
    ::InterGlow* InterGlow = nullptr;
    // The book model on the case, inactive until the book is placed.
    gw::GameObject* Sach = nullptr;
    // The number of the book that belongs here, 0 to 5.
    int id = 0;
    bool IsSet = false;
    // A hint hidden once the book is placed; may be empty.
    gw::GameObject* tutorial = nullptr;

    void SetWin();
};
