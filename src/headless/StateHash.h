#pragma once
// A fingerprint of a running game, for determinism checks: two runs of the same script with the
// same seed and frame time must end in the same fingerprint. It covers what a player's progress
// and the world's state consist of: every object of the loaded scenes (path, active flag, local
// transform), every stored key and value, and the analytics events sent (names and parameters,
// not their wall-clock stamps). It never reads a pointer value or anything else that differs
// from one process to the next, and it walks objects in their scenes' own order.

#include <cstdint>
#include <string>

namespace gw {
class Game;
}

namespace gw::play {

struct StateHash {
    std::uint64_t objects = 0;  // the objects of the loaded scenes
    std::uint64_t keys = 0;     // the key store
    std::uint64_t events = 0;   // the analytics events
    std::uint64_t total = 0;    // all three, and the active scene's name

    // "total objects=… keys=… events=…", each 16 hex digits, so a mismatch shows its part.
    std::string ToString() const;
    bool operator==(const StateHash&) const = default;
};

StateHash HashState(Game& game);

}  // namespace gw::play
