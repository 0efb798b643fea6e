#pragma once
// Every play request of every audio source, in order: what the tests read to check the game's
// sounds. Plays of muted sources are recorded too (with their muted flag), since the game asks
// for them all the same.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace gw {

class AudioSource;

struct AudioPlay {
    std::string clip;
    std::string object;                   // name of the source's game object
    const AudioSource* source = nullptr;  // identity only; may be gone by the time it is read
    float volume = 1;                     // the source's volume, times the one-shot's scale
    bool muted = false;
    bool oneShot = false;
    bool loop = false;
    unsigned long long frame = 0;
    double time = 0;  // game time
};

class AudioLog final : public EngineModule {
  public:
    explicit AudioLog(Engine& engine) : engine_(engine) {}

    void Record(AudioPlay play);
    const std::deque<AudioPlay>& plays() const { return plays_; }
    // How many plays of `clip` were recorded (muted ones included).
    int Count(std::string_view clip) const;
    // How many plays of `clip` could be heard: neither muted nor at volume 0.
    int CountHeard(std::string_view clip) const;
    // The last play of `clip`, or null.
    const AudioPlay* Last(std::string_view clip) const;
    void Clear() { plays_.clear(); }
    // The oldest plays are dropped beyond this many, so a long soak run stays bounded.
    void SetCapacity(std::size_t capacity);

    Engine& engine() const { return engine_; }

  private:
    Engine& engine_;
    std::deque<AudioPlay> plays_;
    std::size_t capacity_ = 100000;
};

}  // namespace gw
