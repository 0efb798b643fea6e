#pragma once
// The chapter benchmarks time frames of play. A game left running long enough stops playing:
// its timed offers (the rating offer among them) freeze the game, and a frozen frame costs next
// to nothing, so a benchmark that ran on into them would report a figure that depends on how
// long it ran. The frames are therefore measured in stretches of play of a fixed length, each on
// a fresh game scene set up outside the timing, and a stretch that meets a frozen frame fails the
// benchmark instead of averaging it in.
//
// `Play` holds one set-up scene: `Start()` builds it (returning an empty string, or why it could
// not), `Frame()` plays one frame, `runtime()` is the runtime it plays in, and `counts` holds the
// frames it counted for each of its own figures (shown as a fraction of all measured frames).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "testing/TestRuntime.h"

namespace gwbench {

// Game time of one stretch: long enough for each chapter's cycles (a charge, a patrol leg, a
// chase) to come round many times, well short of the game's first timed offer.
inline constexpr double kStretchSeconds = 60;

template <class Play>
void MeasurePlay(benchmark::State& state) {
    std::unique_ptr<Play> play;
    double played = 0;
    long frames = 0;
    long stretches = 0;
    long frozen = 0;
    std::map<std::string, double> counts;
    const auto keepCounts = [&counts, &play] {
        if (!play) return;
        for (const auto& [name, n] : play->counts) counts[name] += n;
    };
    for (auto _ : state) {
        if (!play || played >= kStretchSeconds) {
            state.PauseTiming();
            keepCounts();
            // The old scene goes before the new one is built: the game's singletons are per scene.
            play.reset();
            play = std::make_unique<Play>();
            const std::string why = play->Start();
            state.ResumeTiming();
            if (!why.empty()) {
                state.SkipWithError(why.c_str());
                break;
            }
            played = 0;
            ++stretches;
        }
        play->Frame();
        gw::TestRuntime& rt = play->runtime();
        if (rt.engine().time().timeScale <= 0) ++frozen;
        played += rt.dt();
        ++frames;
    }
    keepCounts();
    if (frozen > 0) {
        state.SkipWithError("a measured frame was frozen: the figure would not be play");
        return;
    }
    for (const auto& [name, n] : counts) {
        state.counters[name] = benchmark::Counter(n / static_cast<double>(frames > 0 ? frames : 1));
    }
    state.counters["stretches"] = benchmark::Counter(static_cast<double>(stretches));
    state.SetItemsProcessed(frames);
}

}  // namespace gwbench
