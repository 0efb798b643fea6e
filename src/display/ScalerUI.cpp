/*
 * Keeps a canvas scaler's match in step with the screen size. Waking and size changes both lead to
 * Fit, which stores the size it handled, asks MatchFor for 1 or 0 and hands the answer to the
 * scaler.
 */
#include "display/ScalerUI.h"

#include "display/ScreenFit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasScaler.h"

void ScalerUI::Awake() {
    scaler = gameObject().GetComponent<gw::CanvasScaler>();
    if (!scaler) {
        gw::Log::Warning("ScalerUI on '{}': no canvas scaler on the object; nothing is fitted",
                         gameObject().name());
        return;
    }
    Fit();
}

void ScalerUI::Update() {
    if (scaler && engine().input().screenSize() != fittedScreen_) Fit();
}

std::optional<float> ScalerUI::MatchFor(gw::Vec2 screen) const {
    const auto r = ScreenFit::Ratio(baseWidth, baseHeight, screen);
    if (!r) return std::nullopt;
    // Equality counts as wide: 1920 x 1080 against 1280 x 720 gives exactly 1, so the height is
    // followed.
    return *r >= 1 ? 1.0f : 0.0f;
}

void ScalerUI::Fit() {
    if (!scaler) return;
    const gw::Vec2 screen = engine().input().screenSize();
    // Remembered even when it cannot be fitted, so a minimised window is not retried each frame.
    fittedScreen_ = screen;
    const auto match = MatchFor(screen);
    if (!match) return;
    ratio = *match;
    scaler->SetMatchWidthOrHeight(ratio);
}
