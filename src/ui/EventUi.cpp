#include "ui/EventUi.h"

#include "engine/Checked.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "mechanisms/Items.h"

EventUi* EventUi::instance = nullptr;

EventUi::EventUi() {
    SetReceivesFrameHooks(false);
}

void EventUi::Awake() {
    instance = this;
}

void EventUi::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void EventUi::SetAction(int kind, Handler handler) {
    actions[kind] = std::move(handler);
}

bool EventUi::RunHandler(int kind) {
    auto it = actions.find(kind);
    if (it == actions.end() || !it->second) return false;
    it->second();
    return true;
}

void EventUi::ResetEventUi() {
    idItem = -1;
    item = nullptr;
    openDoor = nullptr;
}

void EventUi::SetDroneStart() {
    gw::Transform* const* spot = gw::ElementAt(Pos, AddressPlayer, "EventUi.Pos");
    if (spot && *spot && DronePl)
        DronePl->SetPosition((*spot)->position());
    else if (!DronePl)
        gw::Log::Warning("EventUi: the drone's root is not set");
    CheckFirstTele = true;
    CheckFirstDrone = true;
}
