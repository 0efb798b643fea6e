#pragma once
// Sound clips synthesised from short definitions (assets/sounds.json), so the game ships no
// recordings: each clip is a few layers of tones, sweeps (chirps) and filtered noise with an
// envelope, optionally repeated, and music is a looped note sequence. Pure: the mixer plays the
// samples, tests measure them.
//
// A layer:   {"wave": "sine|square|triangle|saw|noise", "from": Hz, "to": Hz, "start": s,
//             "length": s, "attack": s, "release": s, "gain": 0..1, "lowpass": Hz,
//             "tremolo": [Hz, depth], "repeat": [count, interval s]}
// A sequence: {"wave": ..., "bpm": N, "beat": fraction of a beat per note, "notes": [MIDI note or
//             0 for a rest, ...], "gain": 0..1, "octave": shift}
// A clip:    {"layers": [...], "sequences": [...], "loop": bool, "gain": 0..1}

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace gw::desktop {

inline constexpr int kSampleRate = 44100;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct SynthLayer {
    Wave wave = Wave::Sine;
    float from = 440, to = 440;  // frequency sweep, exponential
    float start = 0, length = 0.1f;
    float attack = 0.005f, release = 0.05f;
    float gain = 0.5f;
    float lowpass = 0;  // Hz, 0: none
    float tremoloRate = 0, tremoloDepth = 0;
    int repeat = 1;
    float interval = 0;
};

struct SynthSequence {
    Wave wave = Wave::Triangle;
    float bpm = 100;
    float beat = 0.5f;
    std::vector<int> notes;
    float gain = 0.3f;
    int octave = 0;
};

struct ClipDefinition {
    std::vector<SynthLayer> layers;
    std::vector<SynthSequence> sequences;
    bool loop = false;
    float gain = 1;
};

// Mono samples in -1..1 at kSampleRate.
struct PcmClip {
    std::string name;
    std::vector<float> samples;
    bool loop = false;
    float seconds() const { return static_cast<float>(samples.size()) / kSampleRate; }
};

// Parses one clip definition; nullopt (with `error` set) for a malformed one.
std::optional<ClipDefinition> ParseClipDefinition(const nlohmann::json& j, std::string& error);
// Renders a definition; `seed` varies the noise (and nothing else), so a clip sounds the same on
// every run.
PcmClip Synthesise(std::string name, const ClipDefinition& def, std::uint32_t seed);

// The game's sounds by clip name, read from a definitions file. Names not defined fall back to
// their family (a trailing number or suffix stripped: "No2" and "No_b" play "No") and then to a
// soft default blip, so a clip the definitions forgot is still heard and logged once.
class SoundBank {
  public:
    // Reads the file; a missing or malformed file leaves only the default (logged).
    static SoundBank Load(const std::string& path);
    static SoundBank FromJson(const nlohmann::json& j);

    // The clip for a name, synthesised on first use.
    std::shared_ptr<const PcmClip> Get(std::string_view name);
    bool Defines(std::string_view name) const { return defs_.count(std::string(name)) > 0; }
    // The definition a name resolves to ("" for the default).
    std::string Resolve(std::string_view name) const;

  private:
    std::map<std::string, ClipDefinition, std::less<>> defs_;
    std::map<std::string, std::shared_ptr<const PcmClip>, std::less<>> cache_;
};

}  // namespace gw::desktop
