/*
 * Passes the component's start on to the engine's in-scene ads service.
 */
#include "services/intgas.h"

#include "engine/Engine.h"
#include "engine/InSceneAds.h"
#include "services/GameServices.h"

void intgas::Start() {
    ServicesOf(engine()).inSceneAds().Start();
}
