#pragma once
// The persistent holder of the three chapter templates (element 0 for chapter one). The game
// scene's restore copies one of them under the chapter root each time the scene loads.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

class LoadData : public gw::Behaviour {
    GW_COMPONENT(LoadData, gw::Behaviour);

  public:
    static LoadData* ins;
    std::array<gw::Prefab, 3> Maps;

    void Awake() override;
    void OnDestroy() override;

    // The template of chapter `index` (0 to 2); null (logged) for another index or an empty slot.
    const gw::Prefab* Map(int index) const;
};
