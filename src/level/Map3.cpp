#include "level/Map3.h"

#include <string>

#include "boot/CommaList.h"
#include "boot/Pref.h"
#include "boot/Tag.h"
#include "engine/core/Checked.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "mechanisms/Btn_OpenDoor.h"
#include "mechanisms/OpenDoor.h"
#include "puzzles/ProccessMap3.h"
#include "puzzles/WaterHeal.h"

namespace {
// Card door record n takes the key card of colour 4 - n.
constexpr int kLastCard = 4;
}  // namespace

void Map3::SetOpen() {
    if (MainMap3)
        MainMap3->GetDataRua();
    else
        gw::Log::Warning("Map3: no laboratory to restore");
    for (int n : CommaList::Entries(Pref::GetDataDoorMap3(engine()))) {
        // Widened: a damaged store can hold any int, and 4 - INT_MIN does not fit an int.
        const long long cardIndex = static_cast<long long>(kLastCard) - n;
        if (gw::GameObject** card = gw::ElementAt(KeyCards, cardIndex, "Map3.KeyCards");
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
    for (size_t c = 0; c < array.size(); ++c) {
        if (array[c] <= 0) continue;
        gw::GameObject** card = gw::ElementAt(KeyCards, c, "Map3.KeyCards");
        if (card && *card) (*card)->SetActive(false);
    }
}

void Map3::SetManhRua(std::span<const int> array) {
    for (size_t n = 0; n < array.size(); ++n) {
        if (array[n] != 1) continue;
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

gw::Transform* Map3::SetFinishMap3() {
    if (WaterHeal)
        WaterHeal->SetScaleFinish();
    else
        gw::Log::Warning("Map3: no tank to fill");
    return Target;
}
