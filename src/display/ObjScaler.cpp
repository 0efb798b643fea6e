/*
 * Fits an object's scale to the screen ratio when it wakes and after each change of screen size,
 * always starting from currentScale so that repeated fits don't compound.
 */
#include "display/ObjScaler.h"

#include "display/ScreenFit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

void ObjScaler::Awake() {
    if (currentScale == gw::Vec3{0, 0, 0})
        gw::Log::Warning(
            "ObjScaler on '{}': the unscaled scale is not set; the object shrinks to 0",
            gameObject().name());
    Fit();
}

void ObjScaler::Update() {
    if (engine().input().screenSize() != fittedScreen_) Fit();
}

void ObjScaler::Fit() {
    const gw::Vec2 screen = engine().input().screenSize();
    // Stored before the ratio is known, so a size that yields none is tried once, not every frame.
    fittedScreen_ = screen;
    const auto r = ScreenFit::Ratio(baseWidth, baseHeight, screen);
    if (!r) return;
    ratio = *r;
    transform().SetLocalScale(currentScale * ratio);
}
