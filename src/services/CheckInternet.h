#pragma once
// Measures once, when its scene starts, whether the device has a network. Two reward popups open
// only while `checkInternet` is true; it never turns false again while the scene lives.

#include "engine/core/Component.h"

class CheckInternet : public gw::Behaviour {
    GW_COMPONENT(CheckInternet, gw::Behaviour);

  public:
    static CheckInternet* instance;
    bool checkInternet = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
