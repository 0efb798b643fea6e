/*
 * Checks the sound path from JSON text to mixed samples without an audio device. A definition is
 * parsed, synthesised into a PcmClip, looked up by name through the SoundBank, and summed by the
 * AudioMixer. Parsing reports failure through an empty result and a message, while the bank
 * answers an unknown name with a substitute clip. The expected values are worked out from the
 * definitions, so a change to timing, clamping or gain shows up here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "desktop/AudioMixer.h"
#include "desktop/ClipSynth.h"
#include "engine/core/Log.h"

namespace gw::desktop {
namespace {

using nlohmann::json;

// Largest absolute sample; a clip with no samples gives 0.
float Peak(const PcmClip& c) {
    float p = 0;
    for (float v : c.samples) p = std::max(p, std::abs(v));
    return p;
}

TEST(ClipSynth, RejectsMalformedDefinitions) {
    const char* bad[] = {
        R"([])",
        R"({})",
        R"({"layers": 3})",
        R"({"layers": [{"wave": "kazoo"}]})",
        R"({"layers": [7]})",
        R"({"sequences": [{"bpm": 90}]})",
        R"({"sequences": [{"notes": [60, 200]}]})",
        R"({"sequences": [{"notes": ["C4"]}]})",
    };
    for (const char* text : bad) {
        // A fresh string for each text, so a message left by an earlier case cannot hide a missing
        // one.
        std::string error;
        EXPECT_FALSE(ParseClipDefinition(json::parse(text), error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(ClipSynth, RendersLayersRepeatsAndSequencesToLength) {
    std::string error;
    auto d = ParseClipDefinition(json::parse(R"({"layers": [{"wave": "square", "from": 200,
        "length": 0.1, "repeat": [3, 0.2], "gain": 1}, {"wave": "noise", "lowpass": 800,
        "length": 0.05, "gain": 1}]})"),
                                 error);
    ASSERT_TRUE(d) << error;
    // The square layer sounds at 0 to 0.1, 0.2 to 0.3 and 0.4 to 0.5 s, and the noise lasts 0.05
    // s, so the sample taken at 0.15 s below lies in a gap.
    const PcmClip c = Synthesise("x", *d, 7);
    EXPECT_NEAR(c.seconds(), 0.5f, 0.002f);  // the last repeat starts at 0.4 and lasts 0.1
    EXPECT_LE(Peak(c), 1.0f);                // layers adding up are normalised
    EXPECT_GT(Peak(c), 0.5f);
    // Silence between the repeats.
    EXPECT_LT(std::abs(c.samples[static_cast<size_t>(0.15f * kSampleRate)]), 1e-6f);

    // Values out of range are clamped rather than trusted: no absurd lengths or frequencies.
    d = ParseClipDefinition(json::parse(R"({"layers": [{"from": -5, "length": 1e9}]})"), error);
    ASSERT_TRUE(d);
    // The length of 1e9 must come out as at most 60 s; the extra 0.01 leaves room for rounding to
    // whole samples.
    EXPECT_LE(Synthesise("y", *d, 1).seconds(), 60.01f);

    d = ParseClipDefinition(
        json::parse(
            R"({"loop": true, "sequences": [{"bpm": 120, "beat": 1, "notes": [60, 0, 64, 0]}]})"),
        error);
    ASSERT_TRUE(d);
    // At 120 bpm a beat is 0.5 s, so four entries of one beat make 2 s. The two zeros are rests,
    // and dropping the last one would shorten the loop to 1.5 s.
    const PcmClip music = Synthesise("m", *d, 1);
    EXPECT_TRUE(music.loop);
    EXPECT_NEAR(music.seconds(), 2.0f, 0.002f);  // trailing rests keep the loop in time
}

TEST(SoundBank, ResolvesFamiliesAndFallsBack) {
    SoundBank bank = SoundBank::FromJson(json::parse(
        R"({"clips": {"No": {"layers": [{}]}, "LamNhams": {"layers": [{}]},
                      "Broken": {"layers": [{"wave": "kazoo"}]}}})"));
    // An exact name resolves to itself, and a variant such as No2 or No_b to its family. LamNham1
    // finds the plural LamNhams. Broken names an unknown wave, so its definition is not kept and
    // it resolves to nothing, like a name that was never there.
    const std::pair<const char*, const char*> cases[] = {
        {"No", "No"},
        {"No2", "No"},
        {"No_b", "No"},
        {"LamNham1", "LamNhams"},
        {"LamNhams", "LamNhams"},
        {"Broken", ""},
        {"Nothing", ""},
        {"", ""},
    };
    for (const auto& [name, def] : cases) EXPECT_EQ(bank.Resolve(name), def) << name;
    // Variants of one family differ; every name gets something to play.
    EXPECT_NE(bank.Get("No1")->samples, bank.Get("No2")->samples);
    EXPECT_FALSE(bank.Get("Nothing")->samples.empty());
    // This compares the pointers, not the samples: the second call must hand out the same clip.
    EXPECT_EQ(bank.Get("No1"), bank.Get("No1"));  // synthesised once
}

TEST(SoundBank, TheGameDefinitionsCoverEveryClip) {
    // The capture has to exist before Load, or complaints logged while loading would be missed.
    LogCapture log;
    SoundBank bank = SoundBank::Load(GW_SOURCE_DIR "/assets/sounds.json");
    // The streamed part is evaluated on failure alone, so front() is not called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    for (const char* clip :
         {"ButtonClick", "Jump", "FootStep", "PickItem", "OpenDoor", "Shotting", "ThangMay",
          "OpenTu", "QuaiRun", "story1", "story10", "Warring", "BackGroudMenu", "BackGroudGame",
          "No", "Khoi", "Controls", "LamNhams"})
        EXPECT_TRUE(bank.Defines(clip)) << clip;
    const auto music = bank.Get("BackGroudGame");
    EXPECT_TRUE(music->loop);
    EXPECT_GT(music->seconds(), 2);
    EXPECT_LT(bank.Get("ButtonClick")->seconds(), 0.2f);
}

TEST(AudioMixer, MixesLoopsPausesAndDropsFinishedVoices) {
    AudioMixer mixer;  // never opened: mixing is driven by hand
    auto clip = std::make_shared<PcmClip>();
    clip->samples.assign(100, 0.5f);
    const auto once = mixer.Play(clip, 1.0f, false);
    const auto loop = mixer.Play(clip, 0.5f, true);
    // Frames are interleaved left and right, so 150 frames need 300 floats and frame 120 has its
    // left sample at index 240.
    std::vector<float> out(2 * 150);
    mixer.Mix(out.data(), 150);
    // The sum is 0.5 x 1 + 0.5 x 0.5 = 0.75, and tanh then bends it so that the output stays below
    // 1. After frame 100 the loop alone is left with 0.25.
    EXPECT_NEAR(out[0], std::tanh(0.75f), 1e-5f);        // both voices, left channel
    EXPECT_NEAR(out[1], std::tanh(0.75f), 1e-5f);        // and right
    EXPECT_NEAR(out[2 * 120], std::tanh(0.25f), 1e-5f);  // the one-shot ended at 100
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_TRUE(mixer.IsPlaying(loop));

    mixer.SetPaused(loop, true);
    mixer.Mix(out.data(), 150);
    // Exactly 0, since the one-shot is gone and the loop is paused; a paused voice is kept, ready
    // to go on.
    EXPECT_EQ(out[0], 0);
    mixer.SetPaused(loop, false);
    mixer.SetVolume(loop, 2);  // clamped to 1
    mixer.Mix(out.data(), 1);
    EXPECT_NEAR(out[0], std::tanh(0.5f), 1e-5f);
    // Stop takes the voice out at once; no further Mix is needed for the count to drop.
    mixer.Stop(loop);
    EXPECT_EQ(mixer.voiceCount(), 0);
}

}  // namespace
}  // namespace gw::desktop
