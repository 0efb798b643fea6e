/*
 * Turns JSON descriptions of sounds into sample buffers, with no recorded audio. SoundBank::Load
 * and FromJson check each clip through ParseClipDefinition and keep the good ones. Get finds a
 * definition for a name through Resolve, varies it for members of a family, has Synthesise render
 * it and caches the result. Synthesise expands repeats and note sequences into single layers,
 * which RenderLayer adds into one buffer, then cuts and scales the sum. The parser's clamps matter
 * later: the renderer relies on frequencies above zero and finite lengths.
 */
#include "desktop/ClipSynth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

namespace gw::desktop {
namespace {

using nlohmann::json;
constexpr float kTwoPi = 6.28318530718f;
// Nothing the game plays is longer; a definition asking for more is cut (and logged).
constexpr float kMaxSeconds = 60;

std::optional<Wave> ParseWave(const std::string& s) {
    if (s == "sine") return Wave::Sine;
    if (s == "square") return Wave::Square;
    if (s == "triangle") return Wave::Triangle;
    if (s == "saw") return Wave::Saw;
    if (s == "noise") return Wave::Noise;
    return std::nullopt;
}

// A missing key or a value that is not a number gives the fallback; a finite number outside the
// range is clamped to the nearer end, so a gain of 3 becomes 1.
float Num(const json& j, const char* key, float fallback, float lo, float hi) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return fallback;
    const float v = it->get<float>();
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

bool ReadWave(const json& j, Wave& out, std::string& error) {
    if (!j.contains("wave")) return true;
    const auto w = j["wave"].is_string() ? ParseWave(j["wave"].get<std::string>()) : std::nullopt;
    if (!w) {
        error = "unknown wave " + j["wave"].dump();
        return false;
    }
    out = *w;
    return true;
}

// A small deterministic generator for noise (the game's random source is not the mixer's).
struct Lcg {
    std::uint32_t s;
    float Next() {
        s = s * 1664525u + 1013904223u;
        // The top 24 bits, which a float holds exactly, divided by 2^23 give 0 up to just under 2,
        // shifted to -1 up to just under 1.
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

float Oscillator(Wave w, float phase, Lcg& rng) {
    const float p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(kTwoPi * p);
        case Wave::Square:
            return p < 0.5f ? 0.8f : -0.8f;
        case Wave::Triangle:
            return 4.0f * std::abs(p - 0.5f) - 1.0f;
        case Wave::Saw:
            return (2.0f * p - 1.0f) * 0.8f;
        case Wave::Noise:
            return rng.Next();
    }
    return 0;
}

// Adds one tone to the buffer, lengthening it with silence if needed; what is already there stays,
// so layers may overlap. The generator is shared across calls, so the order of layers changes the
// noise each one gets.
void RenderLayer(const SynthLayer& l, float startAt, std::vector<float>& out, Lcg& rng) {
    const auto first = static_cast<size_t>(startAt * kSampleRate);
    const auto count = static_cast<size_t>(l.length * kSampleRate);
    if (first + count > out.size()) out.resize(first + count, 0);
    float phase = 0, lp = 0;
    // One-pole filter: each sample moves lp by this share of the way to the input. Without a
    // lowpass the share is 1 and the input passes unchanged.
    const float lpAlpha =
        l.lowpass > 0 ? 1.0f - std::exp(-kTwoPi * l.lowpass / static_cast<float>(kSampleRate)) : 1;
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float u = l.length > 0 ? t / l.length : 0;
        // The glide is even in pitch, not in hertz: from 660 to 520 the halfway point is about
        // 586, their geometric mean.
        const float freq = l.from * std::pow(l.to / l.from, u);
        // The phase is summed sample by sample because the frequency changes; multiplying t by the
        // current freq would bend the pitch away from the glide.
        phase += freq / kSampleRate;
        float v = Oscillator(l.wave, phase, rng);
        lp += lpAlpha * (v - lp);
        v = lp;
        float env = 1;
        if (l.attack > 0 && t < l.attack) env = t / l.attack;
        const float left = l.length - t;
        // The lower of the two ramps wins, so a layer shorter than attack plus release peaks lower
        // but still fades out at its end.
        if (l.release > 0 && left < l.release) env = std::min(env, left / l.release);
        if (l.tremoloRate > 0)
            env *= 1.0f - l.tremoloDepth * 0.5f * (1.0f + std::sin(kTwoPi * l.tremoloRate * t));
        out[first + i] += v * env * l.gain;
    }
}

float MidiToHz(int note) {
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

}  // namespace

// Structural errors reject the clip and leave the reason in error; numbers out of range are only
// clamped. The comma in the returns sets error first and then yields nullopt.
std::optional<ClipDefinition> ParseClipDefinition(const json& j, std::string& error) {
    if (!j.is_object()) {
        error = "a clip is an object";
        return std::nullopt;
    }
    ClipDefinition d;
    d.loop = j.value("loop", false);
    d.gain = Num(j, "gain", 1, 0, 1);
    if (const auto it = j.find("layers"); it != j.end()) {
        if (!it->is_array()) return error = "layers is a list", std::nullopt;
        for (const json& lj : *it) {
            if (!lj.is_object()) return error = "a layer is an object", std::nullopt;
            SynthLayer l;
            if (!ReadWave(lj, l.wave, error)) return std::nullopt;
            l.from = Num(lj, "from", 440, 20, 20000);
            // Falls back to the pitch just read, so a layer without "to" keeps a constant tone;
            // "from" must be read first.
            l.to = Num(lj, "to", l.from, 20, 20000);
            l.start = Num(lj, "start", 0, 0, kMaxSeconds);
            l.length = Num(lj, "length", 0.1f, 0.001f, kMaxSeconds);
            l.attack = Num(lj, "attack", 0.005f, 0, kMaxSeconds);
            l.release = Num(lj, "release", 0.05f, 0, kMaxSeconds);
            l.gain = Num(lj, "gain", 0.5f, 0, 1);
            l.lowpass = Num(lj, "lowpass", 0, 0, 20000);
            if (const auto t = lj.find("tremolo"); t != lj.end() && t->is_array() &&
                                                   t->size() == 2 && (*t)[0].is_number() &&
                                                   (*t)[1].is_number()) {
                l.tremoloRate = std::clamp((*t)[0].get<float>(), 0.0f, 100.0f);
                l.tremoloDepth = std::clamp((*t)[1].get<float>(), 0.0f, 1.0f);
            }
            // [3, 0.2] on a layer starting at 0.1 s plays it at 0.1, 0.3 and 0.5 s. A malformed
            // pair is skipped without an error.
            if (const auto r = lj.find("repeat"); r != lj.end() && r->is_array() &&
                                                  r->size() == 2 && (*r)[0].is_number_integer() &&
                                                  (*r)[1].is_number()) {
                l.repeat = std::clamp((*r)[0].get<int>(), 1, 64);
                l.interval = std::clamp((*r)[1].get<float>(), 0.0f, kMaxSeconds);
            }
            d.layers.push_back(l);
        }
    }
    if (const auto it = j.find("sequences"); it != j.end()) {
        if (!it->is_array()) return error = "sequences is a list", std::nullopt;
        for (const json& sj : *it) {
            if (!sj.is_object() || !sj.contains("notes") || !sj["notes"].is_array())
                return error = "a sequence needs a list of notes", std::nullopt;
            SynthSequence s;
            if (!ReadWave(sj, s.wave, error)) return std::nullopt;
            s.bpm = Num(sj, "bpm", 100, 20, 400);
            s.beat = Num(sj, "beat", 0.5f, 0.0625f, 8);
            s.gain = Num(sj, "gain", 0.3f, 0, 1);
            s.octave = static_cast<int>(Num(sj, "octave", 0, -4, 4));
            for (const json& n : sj["notes"]) {
                if (!n.is_number_integer() || n.get<int>() < 0 || n.get<int>() > 127)
                    return error = "a note is a MIDI number 0..127 (0: rest)", std::nullopt;
                s.notes.push_back(n.get<int>());
            }
            d.sequences.push_back(std::move(s));
        }
    }
    if (d.layers.empty() && d.sequences.empty()) {
        error = "a clip needs layers or sequences";
        return std::nullopt;
    }
    return d;
}

PcmClip Synthesise(std::string name, const ClipDefinition& def, std::uint32_t seed) {
    PcmClip clip;
    clip.name = std::move(name);
    clip.loop = def.loop;
    Lcg rng{seed | 1u};
    for (const SynthLayer& l : def.layers)
        for (int r = 0; r < l.repeat; ++r)
            RenderLayer(l, l.start + static_cast<float>(r) * l.interval, clip.samples, rng);
    for (const SynthSequence& s : def.sequences) {
        const float noteSeconds = 60.0f / s.bpm * s.beat;
        // A sequence fills its whole length even when it ends in rests, so loops keep time.
        const auto total =
            static_cast<size_t>(noteSeconds * static_cast<float>(s.notes.size()) * kSampleRate);
        if (clip.samples.size() < total) clip.samples.resize(total, 0);
        for (size_t i = 0; i < s.notes.size(); ++i) {
            // A rest is tested before the octave shift, which could turn 0 into a real note. Its
            // time still passes, as note starts come from the index.
            if (s.notes[i] == 0) continue;
            SynthLayer l;
            l.wave = s.wave;
            l.from = l.to = std::clamp(MidiToHz(s.notes[i] + 12 * s.octave), 20.0f, 20000.0f);
            // The last twentieth is silent so repeated notes stay apart. Attack and release are
            // capped by the length to leave room for both in very short notes.
            l.length = noteSeconds * 0.95f;
            l.attack = std::min(0.01f, l.length / 4);
            l.release = std::min(0.08f, l.length / 2);
            l.gain = s.gain;
            RenderLayer(l, noteSeconds * static_cast<float>(i), clip.samples, rng);
        }
    }
    const auto cap = static_cast<size_t>(kMaxSeconds * kSampleRate);
    if (clip.samples.size() > cap) {
        Log::Warning("Sound {} is longer than {} s; cut", clip.name, kMaxSeconds);
        clip.samples.resize(cap);
    }
    // Layers add up: keep the peak inside the range, then apply the clip's gain.
    float peak = 0;
    // Measured after the cut, so dropped samples do not count. A peak of 2.5 scales everything by
    // 0.4; a clip already within 1 is not made louder.
    for (float v : clip.samples) peak = std::max(peak, std::abs(v));
    const float k = (peak > 1 ? 1 / peak : 1) * def.gain;
    for (float& v : clip.samples) v *= k;
    return clip;
}

namespace {

ClipDefinition DefaultBlip() {
    ClipDefinition d;
    SynthLayer l;
    l.from = 660;
    l.to = 520;
    l.length = 0.08f;
    l.gain = 0.3f;
    d.layers.push_back(l);
    return d;
}

// FNV-1a: the same name gives the same number on every run, so a clip keeps its pitch and noise.
std::uint32_t Hash(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

}  // namespace

// A bad clip is logged and skipped, and the others still load. Without a "clips" object the bank
// is empty and Get plays the blip for every name.
SoundBank SoundBank::FromJson(const json& j) {
    SoundBank bank;
    const json* clips = j.is_object() && j.contains("clips") ? &j["clips"] : nullptr;
    if (!clips || !clips->is_object()) {
        Log::Warning("Sound definitions have no \"clips\" object");
        return bank;
    }
    for (const auto& [name, def] : clips->items()) {
        std::string error;
        if (auto d = ParseClipDefinition(def, error))
            bank.defs_.emplace(name, std::move(*d));
        else
            Log::Warning("Sound {} skipped: {}", name, error);
    }
    return bank;
}

SoundBank SoundBank::Load(const std::string& path) {
    const FileText read = ReadWholeFile(path);
    if (!read.ok()) {
        Log::Warning("Sound definitions {} cannot be read ({}): every clip plays the default blip",
                     path, read.problem);
        return {};
    }
    const json j = json::parse(read.text, nullptr, false);
    if (j.is_discarded()) {
        Log::Warning("Sound definitions {} are not valid JSON", path);
        return {};
    }
    return FromJson(j);
}

// Tries the exact name first, then looser forms, and returns the matching key or an empty string.
// "Khoi-b" has no trailing number, so the part after its last separator goes and "Khoi" is looked
// up.
std::string SoundBank::Resolve(std::string_view name) const {
    if (defs_.count(std::string(name))) return std::string(name);
    // The family: strip a trailing number and any separator ("LamNham1", "No_2", "Khoi-b").
    std::string base(name);
    const auto trim = [&] {
        while (!base.empty() && (std::isdigit(static_cast<unsigned char>(base.back())) ||
                                 base.back() == '_' || base.back() == '-' || base.back() == ' '))
            base.pop_back();
    };
    trim();
    if (!base.empty() && defs_.count(base)) return base;
    if (const auto sep = base.find_last_of("_- "); sep != std::string::npos) {
        base.erase(sep);
        trim();
        if (!base.empty() && defs_.count(base)) return base;
    }
    // Arrays are named in the plural ("LamNhams", "Controls"): their members in the singular.
    if (!base.empty() && defs_.count(base + "s")) return base + "s";
    return {};
}

// Cached under the requested name, not the definition's, as family members sound different; a name
// without a definition thus warns once.
std::shared_ptr<const PcmClip> SoundBank::Get(std::string_view name) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    const std::string def = Resolve(name);
    if (def.empty()) Log::Warning("Sound {} has no definition; playing the default", name);
    // A copy, so the pitch shift below leaves the stored definition as it was.
    ClipDefinition d = def.empty() ? DefaultBlip() : defs_.find(def)->second;
    const std::uint32_t h = Hash(name);
    // h % 19 less 9 runs from -9 to 9; over 72 that is at most an eighth of an octave, a factor
    // between about 0.917 and 1.091. Only layers are shifted; sequences keep their notes.
    if (!def.empty() && def != name) {
        // Members of one family ("No1", "No2") differ a little: a pitch of their own, within
        // a semitone and a half either way, and noise seeded by their own name.
        const float k = std::pow(2.0f, (static_cast<float>(h % 19) - 9.0f) / 72.0f);
        for (SynthLayer& l : d.layers) {
            l.from = std::clamp(l.from * k, 20.0f, 20000.0f);
            l.to = std::clamp(l.to * k, 20.0f, 20000.0f);
        }
    }
    auto clip = std::make_shared<const PcmClip>(Synthesise(std::string(name), d, h));
    cache_.emplace(std::string(name), clip);
    return clip;
}

}  // namespace gw::desktop
