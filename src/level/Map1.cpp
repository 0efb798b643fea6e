#include "level/Map1.h"

#include "engine/Checked.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

Map1::Map1() {
    SetReceivesFrameHooks(false);
}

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
