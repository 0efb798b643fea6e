#pragma once
// A press machine of the laboratory. A carried turtle piece is laid into it (its model appears
// inside and the lever becomes interactable); pulling the lever presses the piece into healing
// water, which raises the tank by one step when the press animation ends. Used machines are
// remembered in "DataMayDap" and restored as pressed.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/render/Material.h"

namespace gw {
class Animator;
class GameObject;
class Renderer;
}  // namespace gw

class CanGat;

class MayDap : public gw::Behaviour {
    GW_COMPONENT(MayDap, gw::Behaviour);

  public:
    static constexpr int kPressed = 1;

    // The liquid shown while pressing.
    gw::GameObject* WaterHealRua = nullptr;
    // State 1 = pressed.
    gw::Animator* Animator = nullptr;
    // The machine's mesh, with two material slots.
    gw::Renderer* MeshRenderer = nullptr;
    // Slot 0 once the machine is used.
    gw::MaterialRef BangMau;
    // Slot 1: [0] loaded, [1] pressed.
    std::array<gw::MaterialRef, 2> Mats{};
    // The lever object, interactable once the machine is loaded.
    gw::GameObject* canGat = nullptr;
    CanGat* canGatScript = nullptr;
    // The piece number loaded.
    int id = -1;
    // The machine's own number: its index in `ProccessMap3::Maydaps`.
    int IdMayDap = 0;

    // Loads piece `id`.
    void SetDap(int id);
    // Presses the loaded piece.
    void Ep();
    // The press animation has ended (bound to the animation's end in the scene).
    void SetFinish();
    // A machine restored as used.
    void FinishDap();
    void SetAni(int status);
    gw::Sequence SetAudio();

  private:
    // Slot 0 `BangMau`, slot 1 `slot1`, any further slots empty.
    void SetMaterials(const gw::MaterialRef& slot1);

    // A lever pull is waiting for its animation's end; a restored machine has none, so the end
    // of its animation raises nothing.
    bool pressing_ = false;
};
