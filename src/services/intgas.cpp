/*
 * Forwards the component's scene start to the in-scene ads service.
 */
#include "services/intgas.h"

#include "engine/core/Engine.h"
#include "engine/services/InSceneAds.h"
#include "services/GameServices.h"

void intgas::Start() {
    ServicesOf(engine()).inSceneAds().Start();
}
