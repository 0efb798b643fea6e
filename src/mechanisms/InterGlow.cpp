/*
 * Makes an outline's inner glow rise and fall without end. Pulse changes innerGlow by the frame
 * time, so each way takes about a second; RunGlow drives the same field with a tween.
 */
#include "mechanisms/InterGlow.h"

#include "engine/core/Engine.h"
#include "engine/motion/TweenEngine.h"
#include "engine/render/OutlineHighlight.h"

void InterGlow::Start() {
    StartSequence(Pulse());
}

gw::Sequence InterGlow::Pulse() {
    while (true) {
        co_await gw::WaitForSeconds(engine().random().Range(0.0f, kMaxPause));
        if (!highlightEffect) co_return;
        // The test comes before the step, so the glow can pass 1 slightly: 0.99 plus a 0.02 s
        // frame gives 1.01.
        while (highlightEffect->innerGlow <= 1.0f) {
            highlightEffect->innerGlow += engine().time().deltaTime;
            co_await gw::NextFrame();
        }
        while (highlightEffect->innerGlow > 0.0f) {
            highlightEffect->innerGlow -= engine().time().deltaTime;
            co_await gw::NextFrame();
        }
    }
}

void InterGlow::RunGlow() {
    if (!highlightEffect) return;
    gw::OutlineHighlight* glow = highlightEffect;
    engine()
        .ModuleOrCreate<gw::TweenEngine>()
        .Value(*glow, 0.0f, 1.0f, 1.5f, [glow](float v) { glow->innerGlow = v; })
        .SetLoops(-1, gw::LoopType::Yoyo);
}
