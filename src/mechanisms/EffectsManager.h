#pragma once
// Chapter three's alarm effects: the smoke that spreads and the explosions that follow, each a
// burst of four objects 0.3 s apart with their sound.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace gw {
class GameObject;
}

class EffectsManager : public gw::Behaviour {
    GW_COMPONENT(EffectsManager, gw::Behaviour);

  public:
    static constexpr float kBurstGap = 0.3f;

    static EffectsManager* instance;

    gw::GameObject* EffectNo = nullptr;
    std::array<gw::GameObject*, 4> Smokes{};
    std::array<gw::GameObject*, 4> Nos{};

    void Awake() override;
    void OnDestroy() override;

    gw::Sequence Setkhoi();
    gw::Sequence No();
    void SetEffectNo();
};
