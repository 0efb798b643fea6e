#include "engine/core/Random.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace gw {

namespace {

constexpr std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

constexpr std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
    // SplitMix64 never yields four zero words in a row, so every seed gives a valid state.
    for (auto& w : state_.words) w = SplitMix64(seed);
}

void Random::SetState(const State& state) {
    if (state == State{}) {
        Log::Warning("Random: refused an all-zero state; reseeded with 0");
        Seed(0);
        return;
    }
    state_ = state;
}

std::uint64_t Random::Next() {
    auto& s = state_.words;
    const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Draws below 2^64 mod span would make the low residues more likely; redraw them.
    const std::uint64_t threshold = (0 - span) % span;
    std::uint64_t x = Next();
    while (x < threshold) x = Next();
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(x % span));
}

float Random::Range(float min, float max) {
    const float v = min + (max - min) * Value();
    // Rounding in the sum may step just past an end; the range is closed, so clamp.
    return std::clamp(v, std::min(min, max), std::max(min, max));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly, evenly spaced in between.
    return static_cast<float>(Next() >> 40) / 16777215.0f;
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        const glm::vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        const glm::vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

}  // namespace gw
