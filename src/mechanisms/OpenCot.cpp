/*
 * Flips a pillar between raised and lowered when a Drone collider enters. Open switches IsOpen,
 * moves TruController and picks the matching material. IsCheck then holds off further entries
 * until Rearm clears it, so one visit does not flip the pillar twice in quick succession.
 */
#include "mechanisms/OpenCot.h"

#include "boot/Tag.h"
#include "engine/core/Checked.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "level/GameController.h"
#include "mechanisms/TruController.h"

void OpenCot::OnTriggerEnter(gw::Collider& other) {
    if (IsCheck || !HasTag(other.gameObject(), Tag::Drone)) return;
    Open();
    IsCheck = true;
    StartSequence(Rearm());
}

gw::Sequence OpenCot::Rearm() {
    co_await gw::WaitForSeconds(kIgnoreSeconds);
    IsCheck = false;
}

void OpenCot::Open() {
    IsOpen = !IsOpen;
    if (IsOpen) {
        if (TruController) TruController->Move();
        SetOpen(2);
        if (GameController* gc = GameController::ins) gc->SetCamMinigame1();
    } else {
        SetOpen(1);
        if (TruController) TruController->MoveDown();
    }
}

// Replaces the whole material list: nut1 stays in slot 0 and materials[index] goes into slot 1.
// Open passes 2 or 1, so materials needs at least three entries.
void OpenCot::SetOpen(int index) {
    if (!MeshRenderer) return;
    const gw::MaterialRef* look = gw::ElementAt(materials, index, "OpenCot.materials");
    if (!look) return;
    std::vector<gw::MaterialRef> list{nut1, *look};
    MeshRenderer->SetMaterials(std::move(list));
}
