/*
 * Keeps pending callbacks in an unsorted vector and runs the due ones as `Advance` moves the
 * clock. `Post` gives each item a due time and a rising sequence number. That number breaks ties
 * and holds back work posted during the running `Advance`.
 */
#include "engine/services/ServiceScheduler.h"

#include <algorithm>
#include <cmath>

namespace gw {

ServiceTaskId ServiceScheduler::Post(double delaySeconds, std::function<void()> fn) {
    if (!fn) return 0;
    // The negated test also catches NaN, which would never compare as due.
    if (!(delaySeconds > 0) || !std::isfinite(delaySeconds)) delaySeconds = 0;
    const ServiceTaskId id = ++lastId_;
    items_.push_back(Item{now_ + delaySeconds, nextSeq_++, id, std::move(fn)});
    return id;
}

bool ServiceScheduler::Cancel(ServiceTaskId id) {
    const auto it =
        std::find_if(items_.begin(), items_.end(), [id](const Item& i) { return i.id == id; });
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
}

void ServiceScheduler::Advance(double seconds) {
    if (seconds > 0 && std::isfinite(seconds)) now_ += seconds;
    const std::uint64_t postedBefore = nextSeq_;
    for (;;) {
        // Pick the earliest due item posted before this call; items are few (a handful of
        // outstanding SDK answers), so a scan beats keeping a heap in order under cancellation.
        auto best = items_.end();
        for (auto it = items_.begin(); it != items_.end(); ++it) {
            // The small allowance absorbs rounding in a clock summed from many steps.
            if (it->seq >= postedBefore || it->due > now_ + 1e-9) continue;
            if (best == items_.end() || it->due < best->due ||
                (it->due == best->due && it->seq < best->seq))
                best = it;
        }
        if (best == items_.end()) return;
        // Taken out before the call because `fn` may post or cancel, which invalidates iterators.
        std::function<void()> fn = std::move(best->fn);
        items_.erase(best);
        fn();
    }
}

double ServiceScheduler::RunUntilIdle(double maxSeconds, double step) {
    if (!(step > 0)) step = 1.0 / 60.0;
    double spent = 0;
    // Can overshoot: a limit of 1 with step 0.4 returns about 1.2.
    while (!items_.empty() && spent < maxSeconds) {
        Advance(step);
        spent += step;
    }
    return spent;
}

}  // namespace gw
