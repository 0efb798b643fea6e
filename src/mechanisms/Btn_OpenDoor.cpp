/*
 * Keeps a door control's lamp, tag and Open flag in line with what has happened to it. SetOpen,
 * OpenTru and SetOpenLoadGame are three ways to the opened state, for a press, a pillar switch and
 * a restore, and they share SetUnLock for the lamp.
 */
#include "mechanisms/Btn_OpenDoor.h"

#include "boot/Tag.h"
#include "engine/core/Checked.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "mechanisms/OpenDoor.h"
#include "mechanisms/TruController.h"

namespace {
// A material list as long as the renderer's current one, with the named first slots set and
// the others left without material.
void SetSlots(gw::Renderer& r, std::initializer_list<gw::MaterialRef> first) {
    // The list keeps the renderer's slot count: two materials given to three slots leave the third
    // empty, and given to one slot only the first is used.
    std::vector<gw::MaterialRef> list(r.materials().size());
    size_t i = 0;
    for (const gw::MaterialRef& m : first) {
        if (i >= list.size()) break;
        list[i++] = m;
    }
    r.SetMaterials(std::move(list));
}
}  // namespace

void Btn_OpenDoor::Start() {
    if (IdButton == 1) SetTag(gameObject(), Tag::None);
    if (MeshRendererTu) {
        const gw::MaterialRef* locker =
            gw::ElementAt(materialsTu, IdCard, "Btn_OpenDoor.materialsTu");
        SetSlots(*MeshRendererTu, {nullptr, locker ? *locker : nullptr});
    }
}

void Btn_OpenDoor::SetLock() {
    if (MeshRenderer) SetSlots(*MeshRenderer, {nut1, materials[0]});
    if (nutOpen) SetSlots(*nutOpen, {materials[1]});
}

void Btn_OpenDoor::SetUnLock() {
    if (MeshRenderer)
        SetSlots(*MeshRenderer, {nut1, materials[1]});
    else if (nutOpen)
        SetSlots(*nutOpen, {materials[0]});
}

void Btn_OpenDoor::SetOpen() {
    // Without a door only the lamp changes; Open stays false.
    if (!OpenDoor) {
        SetUnLock();
        return;
    }
    if (IdButton == 2 && btnDoor) btnDoor->SetLock();
    Open = true;
    SetUnLock();
    OpenDoor->Fn_OpenDoor();
}

void Btn_OpenDoor::OpenTru() {
    for (TruController* pillar : truControllers)
        if (pillar) pillar->Move();
    if (OpenDoor) OpenDoor->Fn_OpenDoor();
    SetTag(gameObject(), Tag::None);
    Open = true;
    SetUnLock();
}

// Makes the control usable by the drone through its tag, while the lamp gets materials[0] and
// changes only when SetUnLock runs.
void Btn_OpenDoor::SetUnLockButton() {
    if (MeshRenderer) SetSlots(*MeshRenderer, {nut1, materials[0]});
    SetTag(gameObject(), Tag::DroneMove);
}

void Btn_OpenDoor::SetNutWin() {
    if (btnDoor) btnDoor->SetLock();
}

void Btn_OpenDoor::SetOpenLoadGame() {
    Open = true;
    SetUnLock();
    // The door's state is set directly with SetAniDoor, not through Fn_OpenDoor as in a live
    // opening.
    if (OpenDoor) OpenDoor->SetAniDoor(OpenDoor::kOpen);
}
