#pragma once
// The record carried by every interactable or pickable object: what interacting with it does
// (`IdItem`) and the small numbers the handlers read (key-card colour, elevator floor, turtle
// piece, shape, the reward popup it offers). The interaction ray, the drone pads and the interact
// button all dispatch on it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "mechanisms/IdItem.h"

namespace gw {

class Renderer;
class Rigidbody;

// Which gift a reward popup offers; the value indexes the popup gift names.
enum class EnumGetGift {
    X2Speed = 0,
    GetAllPin = 1,
    GetX1BulletNow = 4,
    GetHoSoNow = 5,
    GetHanCuffX1 = 6,
};

class Items : public Behaviour {
    GW_COMPONENT(Items, Behaviour);

  public:
    Items() = default;
    explicit Items(gw::IdItem kind);

    gw::IdItem IdItem = gw::IdItem::Card;
    // The reward popup offered when the item is taken or used; -1 for none.
    int IdPopUp = -1;
    gw::EnumGetGift EnumGetGift = gw::EnumGetGift::X2Speed;
    // Key-card colour index.
    int IdCard = 0;
    // Card materials, one per colour, and the card's mesh (may be empty).
    std::vector<MaterialRef> mats;
    Renderer* meshCard = nullptr;
    // The floor an elevator button sends the car to.
    int Number = 0;
    // The turtle piece and shape numbers of chapter three's puzzles.
    int ManhRua = 0;
    int TronVuong = 0;
    // Released by `SetBody`; may be empty.
    gw::Rigidbody* Rigidbody = nullptr;

    // A card shows its colour's material in its first slot.
    void Start() override;
    // Lets the item fall (an editor-bound event).
    void SetBody();
};

}  // namespace gw
