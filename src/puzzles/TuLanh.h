#pragma once
// The laboratory's fridge: five shape slots; when all five are filled it opens and its content
// becomes interactable.

#include <vector>

#include "engine/core/Component.h"

namespace gw {
class Animator;
class GameObject;
class Renderer;
}  // namespace gw

class TuLanh : public gw::Behaviour {
    GW_COMPONENT(TuLanh, gw::Behaviour);

  public:
    static constexpr int kSlots = 5;
    static constexpr int kOpen = 1;

    // The shape shown in each slot, disabled until filled.
    std::vector<gw::Renderer*> meshTronVuong;
    // Slots filled (a slot filled twice counts twice).
    int index = 0;
    // State 1 = open.
    gw::Animator* animator = nullptr;
    // Made interactable once the fridge is open.
    gw::GameObject* SetGame = nullptr;

    // Fills slot `id`.
    void SetTrue(int id);
};
