#pragma once
// The robot's catch zone: a player who moves inside it, or stopped there less than the grace
// period ago, is caught; the robot stops for good and attacks.

#include "engine/core/Component.h"

class PlayerMovement;
class ProccessBotMap2;
class RandomMovement;

class BotChilldren : public gw::Behaviour {
    GW_COMPONENT(BotChilldren, gw::Behaviour);

  public:
    ProccessBotMap2* BotMap2 = nullptr;
    ::RandomMovement* RandomMovement = nullptr;
    // The robot is finished: no more catches, and an arrival no longer ends a chase.
    bool isFinish = false;
    ::PlayerMovement* PlayerMovement = nullptr;

    void OnTriggerStay(gw::Collider& other) override;
};
