/*
 * Keeps one object hopping by chaining sequences: Start launches Hop, which picks a spot, starts a
 * jump tween and ends, and the tween's completion starts the next Hop. The field old carries the
 * last spot from one hop to the next. The chain ends when a completion finds the component gone or
 * its object inactive.
 */
#include "puzzles/ProcessMiniGameMap3.h"

#include "engine/core/Bounds.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/motion/TweenEngine.h"
#include "engine/render/Renderer.h"

void ProcessMiniGameMap3::Start() {
    // Two spots at least, or the draw for a different spot could never end.
    if (!Item || rends.size() < 2) {
        gw::Log::Warning("ProcessMiniGameMap3 '{}': needs an object and two spots to hop", name());
        return;
    }
    StartSequence(Hop());
}

gw::Sequence ProcessMiniGameMap3::Hop() {
    co_await gw::NextFrame();
    gw::Random& random = engine().random();
    const int count = static_cast<int>(rends.size());
    // The initial old of -1 matches no index, so the first draw stands.
    int spot = old;
    while (spot == old) spot = random.Range(0, count);
    old = spot;
    // A null renderer keeps this target, so the object jumps in place.
    gw::Vec3 to = Item->position();
    if (gw::Renderer* r = rends[static_cast<size_t>(spot)]) {
        const gw::Bounds b = r->bounds();
        const gw::Vec3 lo = b.min(), hi = b.max();
        to = {random.Range(lo.x, hi.x), random.Range(lo.y, hi.y), random.Range(lo.z, hi.z)};
    }
    const gw::Ref<ProcessMiniGameMap3> self(this);
    engine()
        .ModuleOrCreate<gw::TweenEngine>()
        .Jump(*Item, to, 1, 1, kHopSeconds)
        .SetEase(gw::Ease::Linear)
        .OnComplete([self] {
            if (ProcessMiniGameMap3* m = self.get(); m && m->gameObject().activeInHierarchy())
                m->StartSequence(m->Hop());
        });
}
