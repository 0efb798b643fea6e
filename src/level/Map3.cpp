#include "level/Map3.h"

#include <optional>
#include <string>

#include "boot/CommaList.h"
#include "boot/Pref.h"
#include "boot/Tag.h"
#include "enemies/Rua2Dau.h"
#include "engine/core/Checked.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "level/Chapter3State.h"
#include "mechanisms/Btn_OpenDoor.h"
#include "mechanisms/OpenDoor.h"
#include "puzzles/ProccessMap3.h"
#include "puzzles/WaterHeal.h"

void Map3::SetOpen() {
    if (MainMap3)
        MainMap3->GetDataRua();
    else
        gw::Log::Warning("Map3: no laboratory to restore");
    for (int n : CommaList::Entries(Pref::GetDataDoorMap3(engine()))) {
        if (const std::optional<int> cardIndex = Chapter3State::CardOfDoorRecord(n); !cardIndex)
            gw::Log::Warning("Map3: stored card door {} takes no key card", n);
        else if (gw::GameObject** card = gw::ElementAt(KeyCards, *cardIndex, "Map3.KeyCards");
                 card && *card)
            (*card)->SetActive(false);
        Btn_OpenDoor** control = gw::ElementAt(OpenDoors, n, "Map3.OpenDoors");
        if (!control || !*control) continue;
        Btn_OpenDoor& c = **control;
        c.Open = true;
        c.SetUnLock();
        // The reader is spent, as it was when the door first opened.
        SetTag(c.gameObject(), Tag::None);
        if (!c.OpenDoor) {
            gw::Log::Warning("Map3: card door control {} opens no door", n);
            continue;
        }
        c.OpenDoor->SetAniDoor(OpenDoor::kOpen);
        // The opening with a card took the door's blocking wall away; so does its restore.
        if (c.OpenDoor->walls) c.OpenDoor->walls->SetActive(false);
    }
}

void Map3::SetKeyCard(std::span<const int> array) {
    for (const int c : Chapter3State::Held(array)) {
        gw::GameObject** card = gw::ElementAt(KeyCards, c, "Map3.KeyCards");
        if (card && *card) (*card)->SetActive(false);
    }
}

void Map3::SetManhRua(std::span<const int> array) {
    for (const int n : Chapter3State::Pressed(array)) {
        gw::GameObject** piece = gw::ElementAt(ManhRuas, n, "Map3.ManhRuas");
        if (piece && *piece) (*piece)->SetActive(false);
    }
}

int Map3::GetCoutManhRua() const {
    int gone = 0;
    for (const gw::GameObject* piece : ManhRuas)
        if (piece && !piece->activeSelf()) ++gone;
    return gone;
}

gw::Transform* Map3::SetCuaWin() {
    if (!CuaWIn) {
        gw::Log::Warning("Map3: no exit door");
        return nullptr;
    }
    CuaWIn->SetAniDoor(OpenDoor::kOpen);
    return &CuaWIn->transform();
}

bool Map3::StopTurtle() {
    if (!rua) return false;
    rua->StopRun();
    return true;
}

gw::Transform* Map3::SetFinishMap3() {
    if (WaterHeal)
        WaterHeal->SetScaleFinish();
    else
        gw::Log::Warning("Map3: no tank to fill");
    return Target;
}
