#pragma once
// The game's random numbers: xoshiro256** seeded through SplitMix64, so a seed gives the same
// sequence on every compiler and platform (the standard distributions do not promise that).
// Ranges follow the usual game-engine rules: an integer range excludes its maximum, a float
// range includes both ends.

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace gw {

class Random {
  public:
    // The generator's whole state; restoring it replays the sequence from that point.
    struct State {
        std::array<std::uint64_t, 4> words{};
        bool operator==(const State&) const = default;
    };

    explicit Random(std::uint64_t seed = 0) { Seed(seed); }

    // Restarts the sequence of `seed`.
    void Seed(std::uint64_t seed);
    State GetState() const { return state_; }
    // An all-zero state would make the generator return 0 forever; it is refused (logged) and
    // the generator is reseeded with 0 instead.
    void SetState(const State& state);

    // The next raw 64 bits.
    std::uint64_t Next();
    // An integer in [min, max), uniform without modulo bias; `min` when `max <= min`.
    int Range(int min, int max);
    // A float in [min, max], both ends included; the arguments may come in either order.
    float Range(float min, float max);
    // A float in [0, 1], both ends included.
    float Value();
    // A point inside (or on) the unit circle / sphere, uniform over its area / volume.
    glm::vec2 InsideUnitCircle();
    glm::vec3 InsideUnitSphere();

  private:
    State state_;
};

}  // namespace gw
