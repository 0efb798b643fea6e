/*
 * Publishes itself in Awake, samples the network in Start, and withdraws at destruction unless
 * another instance has replaced it.
 */
#include "services/CheckInternet.h"

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "services/GameServices.h"

CheckInternet* CheckInternet::instance = nullptr;

void CheckInternet::Awake() {
    instance = this;
}

void CheckInternet::Start() {
    if (ServicesOf(engine()).platform().online()) checkInternet = true;
}

void CheckInternet::OnDestroy() {
    if (instance == this) instance = nullptr;
}
