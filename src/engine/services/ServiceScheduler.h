#pragma once
// The clock of the offline services. Real SDKs answer later, from their own threads, and the game
// expects their callbacks on the main thread; the offline services post every answer here and the
// `Services` module runs what is due once a frame, in real time (ads play while the game is
// paused at time scale 0). Nothing posted ever runs inside the call that posted it: an answer
// posted with no delay runs in the next `Advance`.

#include <cstdint>
#include <functional>
#include <vector>

namespace gw {

using ServiceTaskId = std::uint64_t;

class ServiceScheduler {
  public:
    ServiceScheduler() = default;
    ServiceScheduler(const ServiceScheduler&) = delete;
    ServiceScheduler& operator=(const ServiceScheduler&) = delete;

    // Runs `fn` at the first `Advance` that reaches `delaySeconds` (negative counts as 0) from
    // now. Work with the same due time runs in posting order. Returns an id for `Cancel` (never 0).
    ServiceTaskId Post(double delaySeconds, std::function<void()> fn);
    // Unknown, finished or already cancelled ids are ignored. Returns whether something was
    // cancelled.
    bool Cancel(ServiceTaskId id);

    // Moves the clock on by `seconds` of real time and runs what has become due, in due order.
    // Work posted while this runs waits for the next call, so a chain of answers advances one
    // step per frame and cannot spin.
    void Advance(double seconds);
    // Advances in steps of `step` until nothing is pending or `maxSeconds` have passed (tests and
    // the headless runner). Returns the time advanced.
    double RunUntilIdle(double maxSeconds = 60.0, double step = 1.0 / 60.0);

    double now() const { return now_; }
    std::size_t pending() const { return items_.size(); }

  private:
    struct Item {
        double due;
        std::uint64_t seq;
        ServiceTaskId id;
        std::function<void()> fn;
    };
    std::vector<Item> items_;
    double now_ = 0;
    std::uint64_t nextSeq_ = 0;
    ServiceTaskId lastId_ = 0;
};

}  // namespace gw
