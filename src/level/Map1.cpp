/*
 * Operates chapter one's objects, mainly by switching them on or off: rewards and hints hide
 * entries of the holder's lists, and Proccess1 hands the first door button to the drone. List
 * entries are reached through gw::ElementAt and the stored pointer is checked as well, so an
 * absent object drops its own step and the others still run.
 */
#include "level/Map1.h"

#include "engine/core/Checked.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "mechanisms/BiaDan.h"
#include "mechanisms/Btn_OpenDoor.h"

namespace {
void Hide(gw::GameObject* obj) {
    if (obj) obj->SetActive(false);
}
}  // namespace

void Map1::SetOpenDoor1() {
    if (gw::GameObject** hint = gw::ElementAt(Tutorials, 0, "Map1.Tutorials")) Hide(*hint);
}

void Map1::SetOpenCard() {
    if (gw::GameObject** hint = gw::ElementAt(Tutorials, 1, "Map1.Tutorials")) Hide(*hint);
}

void Map1::GetAllCong8() {
    for (gw::GameObject* c : Cong8s) Hide(c);
}

void Map1::GetX1Cong8() {
    if (gw::GameObject** c = gw::ElementAt(Cong8s, 0, "Map1.Cong8s")) Hide(*c);
}

void Map1::GetHoSo() {
    Hide(HoSo);
}

gw::Transform* Map1::Proccess1() {
    Btn_OpenDoor* const* button = gw::ElementAt(BtnOpenDoors, 0, "Map1.BtnOpenDoors");
    if (button && *button) (*button)->SetUnLockButton();
    // The delayed activation is started only while this object is active in the hierarchy.
    // Otherwise that one step is dropped with a warning, and the cue and the returned look point
    // are still handled.
    if (gameObject().activeInHierarchy())
        StartSequence(ShowRotationCamera());
    else
        gw::Log::Warning("Map1: inactive, the door's camera mark is not shown");
    if (gw::GameObject** cue = gw::ElementAt(SetToadSters, 0, "Map1.SetToadSters"); cue && *cue)
        (*cue)->SetActive(true);
    if (!button || !*button) return nullptr;
    return (*button)->targetlook;
}

void Map1::SetSheriffAtDoor() {
    if (CameraCue2)
        CameraCue2->SetActive(true);
    else
        gw::Log::Warning("Map1: no camera cue 2 to arm at the first door");
}

gw::Sequence Map1::ShowRotationCamera() {
    co_await gw::WaitForSeconds(1);
    if (RotationCamera) RotationCamera->SetActive(true);
}

::BiaDan* Map1::GetBiaDan() const {
    for (::BiaDan* target : BiaDans)
        if (target && !target->IsFire) return target;
    return nullptr;
}

void Map1::GetX1Dan() {
    for (gw::GameObject* bullet : Dans) {
        // Inactive bullets are passed over, so repeated calls hide one further pickup at a time;
        // with none left the call changes nothing.
        if (bullet && bullet->activeSelf()) {
            bullet->SetActive(false);
            return;
        }
    }
}
