// The recording's file: what is written reads back the same, a file cut anywhere reads as the
// whole frames before the cut, another version or build is refused before anything is read,
// and a damaged byte anywhere is refused rather than misread.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "headless/ReplayFile.h"

namespace gw::play {
namespace {

ReplayStart SomeStart() {
    ReplayStart s;
    s.seed = 77;
    s.startScene = "Sandbox";
    s.settingsJson = R"({"ads":{"rewarded":{"outcome":"closed"}}})";
    s.settingsBaseDir = "/tmp/settings here";
    s.store = {{"PointSave", 3}, {"Sensitivity", 0.75f}, {"Language", std::string("Russian")}};
    s.nativePrefs = {{"IABTCF_AddtlConsent", std::string("1~2.3")}, {"gdpr", 1}};
    s.systemLanguage = 5;
    s.runtimePlatform = 1;
    s.reachability = 2;
    s.clockStartMicros = 1'798'000'000'123'456;
    return s;
}

StateHash Hash(std::uint64_t n) {
    return StateHash{n * 3 + 1, n * 5 + 2, n * 7 + 3, n * 11 + 4};
}

FileText Document(FileText::Status status, std::string text, std::string problem) {
    FileText f;
    f.status = status;
    f.text = std::move(text);
    f.problem = std::move(problem);
    return f;
}

// One record of every kind the window feeds, over a few frames, with checkpoints between.
std::vector<ReplayRecord> SomeRecords() {
    return {
        ReplayRecord::Reachability(0),
        ReplayRecord::Screen({1280, 720}),
        ReplayRecord::Frame(16667),
        ReplayRecord::KeyPress(KeyCode::W, true),
        ReplayRecord::KeyPress(KeyCode::Space, false, true),
        ReplayRecord::MouseMove({640.5f, 100.25f}),
        ReplayRecord::MouseButton(0, true, {10, 20}),
        ReplayRecord::Sticks({0.5f, -1}, {0, 0.25f}),
        ReplayRecord::RemoteDocument(Document(FileText::Status::Ok, "{\"Time_Show_Ads\": 40}", "")),
        ReplayRecord::Frame(16666),
        ReplayRecord::Touch(TouchChange::Down, -7, {100, 200}),
        ReplayRecord::Touch(TouchChange::CancelAll, 0, {0, 0}),
        ReplayRecord::Focus(false),
        ReplayRecord::Focus(true),
        ReplayRecord::Console(ConsoleAction::Toggle),
        ReplayRecord::ConsoleText("point 3 \xc3\xa9"),
        ReplayRecord::Console(ConsoleAction::Submit),
        ReplayRecord::RemoteDocument(Document(FileText::Status::Missing, "", "no such file")),
        ReplayRecord::Frame(250000),
        ReplayRecord::Frame(0),
    };
}

// Writes the records with a checkpoint after every second frame and returns the file's bytes.
std::vector<std::uint8_t> Record(const std::vector<ReplayRecord>& records, bool finish) {
    ReplayWriter w(SomeStart());
    std::uint64_t frames = 0;
    for (const ReplayRecord& r : records) {
        w.Write(r);
        if (r.kind == RecordKind::Frame && ++frames % 2 == 0) w.Checkpoint(frames, Hash(frames));
    }
    if (finish) w.Finish(frames, Hash(1000));
    return w.Snapshot(frames, Hash(1000));
}

std::vector<ReplayRecord> Inputs(const ReplayData& d) {
    std::vector<ReplayRecord> out;
    for (const ReplayRecord& r : d.records)
        if (r.kind != RecordKind::Checkpoint && r.kind != RecordKind::End) out.push_back(r);
    return out;
}

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
    const std::vector<ReplayRecord> records = SomeRecords();
    const ReplayLoad load = ReadReplay(Record(records, true));
    ASSERT_TRUE(load.ok()) << load.error;
    EXPECT_TRUE(load.data.complete);
    EXPECT_EQ(load.data.start, SomeStart());
    EXPECT_EQ(Inputs(load.data), records);
    EXPECT_EQ(load.data.frames, 4u);
    // The checkpoints after frames 2 and 4, then the end with the final state.
    std::vector<std::pair<std::uint64_t, StateHash>> sealed;
    for (const ReplayRecord& r : load.data.records)
        if (r.kind == RecordKind::Checkpoint || r.kind == RecordKind::End)
            sealed.emplace_back(r.u, r.hash);
    const std::vector<std::pair<std::uint64_t, StateHash>> want{
        {2, Hash(2)}, {4, Hash(4)}, {4, Hash(1000)}};
    EXPECT_EQ(sealed, want);
    EXPECT_EQ(load.data.records.back().kind, RecordKind::End);
}

TEST(ReplayFile, FrameLengthsAreWholeMicrosecondsTheGameIsFedExactly) {
    for (const float dt : {1.0f / 60, 1.0f / 144, 0.25f, 0.0f, 1e-7f}) {
        const std::uint32_t us = FrameMicros(dt);
        EXPECT_NEAR(static_cast<double>(FrameSeconds(us)), static_cast<double>(dt), 5e-7);
        EXPECT_EQ(FrameMicros(FrameSeconds(us)), us);
    }
}

// Cut at every length, as a crash may leave it: either refused as cut short before anything
// can be played, or read as exactly the records of the whole frames before the cut, never as
// finished and never as anything the writer did not write.
TEST(ReplayFile, AFileCutAnywhereReadsAsTheWholeFramesBeforeTheCut) {
    const std::vector<ReplayRecord> records = SomeRecords();
    const std::vector<std::uint8_t> whole = Record(records, true);
    const ReplayLoad full = ReadReplay(whole);
    ASSERT_TRUE(full.ok());
    std::uint64_t lastFrames = 0;
    int readable = 0;
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const ReplayLoad cut = ReadReplay(std::span(whole.data(), n));
        if (!cut.ok()) {
            EXPECT_NE(cut.error.find("cut short"), std::string::npos) << n << ": " << cut.error;
            continue;
        }
        ++readable;
        EXPECT_FALSE(cut.data.complete) << n;
        EXPECT_FALSE(cut.data.cut.empty());
        EXPECT_EQ(cut.data.start, SomeStart());
        const std::vector<ReplayRecord> got = Inputs(cut.data);
        ASSERT_LE(got.size(), records.size());
        EXPECT_TRUE(std::equal(got.begin(), got.end(), records.begin())) << n;
        // Up to a frame's end: what a frame read and the input before it come with it or not at
        // all.
        if (!got.empty()) {
            EXPECT_EQ(got.back().kind, RecordKind::Frame) << n;
        }
        EXPECT_GE(cut.data.frames, lastFrames) << n;
        lastFrames = cut.data.frames;
    }
    // The writer flushes at its start and at each checkpoint; a prefix cut after those reads.
    EXPECT_GT(readable, 0);
    EXPECT_EQ(lastFrames, 4u);
}

TEST(ReplayFile, ARecordingThatNeverFinishedIsReadUpToItsLastFlush) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "replay-file-test-unfinished.gwreplay";
    {
        ReplayWriter w(SomeStart(), file);
        ASSERT_FALSE(w.fileFailed());
        w.Write(ReplayRecord::Frame(16667));
        w.Checkpoint(1, Hash(1));
        w.Write(ReplayRecord::KeyPress(KeyCode::E, true));
        w.Write(ReplayRecord::Frame(16667));
        // The process dies here: what the file holds is read while the writer still runs.
        const ReplayLoad load = ReadReplayFile(file);
        ASSERT_TRUE(load.ok()) << load.error;
        EXPECT_FALSE(load.data.complete);
        EXPECT_EQ(load.data.frames, 1u);
        w.Finish(2, Hash(2));
    }
    const ReplayLoad done = ReadReplayFile(file);
    ASSERT_TRUE(done.ok()) << done.error;
    EXPECT_TRUE(done.data.complete);
    EXPECT_EQ(done.data.frames, 2u);
    std::filesystem::remove(file);
}

TEST(ReplayFile, ASnapshotIsACompleteRecordingAndTheRecordingGoesOn) {
    ReplayWriter w(SomeStart());
    w.Write(ReplayRecord::Frame(16667));
    const ReplayLoad snap = ReadReplay(w.Snapshot(1, Hash(9)));
    ASSERT_TRUE(snap.ok()) << snap.error;
    EXPECT_TRUE(snap.data.complete);
    EXPECT_EQ(snap.data.frames, 1u);
    EXPECT_EQ(snap.data.records.back().hash, Hash(9));
    w.Write(ReplayRecord::Frame(16667));
    w.Finish(2, Hash(2));
    const ReplayLoad later = ReadReplay(w.Snapshot(0, {}));
    ASSERT_TRUE(later.ok()) << later.error;
    EXPECT_EQ(later.data.frames, 2u);
}

TEST(ReplayFile, AnotherVersionOrBuildIsRefusedWithWhatItIs) {
    const std::vector<std::uint8_t> good = Record(SomeRecords(), true);
    const std::size_t bodyAt = ReplayHeader(kReplayFormatVersion, GameBuildId()).size();
    const std::vector<std::uint8_t> body(good.begin() + static_cast<std::ptrdiff_t>(bodyAt),
                                         good.end());
    struct Case {
        std::uint32_t version;
        std::string build;
        std::string says;
    };
    const Case cases[] = {
        {kReplayFormatVersion + 1, GameBuildId(), "recording format"},
        {0, GameBuildId(), "another version of the game"},
        {kReplayFormatVersion, "0.0-an-older-build", "0.0-an-older-build"},
        {kReplayFormatVersion, "", "a recording replays only in the build that made it"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> file = ReplayHeader(c.version, c.build);
        file.insert(file.end(), body.begin(), body.end());
        const ReplayLoad load = ReadReplay(file);
        EXPECT_FALSE(load.ok()) << c.build;
        EXPECT_NE(load.error.find(c.says), std::string::npos) << load.error;
        EXPECT_TRUE(load.data.records.empty());
    }
    const std::string text = "# a playtest script, not a recording\n";
    const ReplayLoad other =
        ReadReplay({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    EXPECT_EQ(other.error, "it is not a Gloamwick recording");
}

// Every byte of a finished recording changed in turn: each damaged copy is refused (the
// checkpoints' checksums and the stream's own catch what the decompressor lets through).
TEST(ReplayFile, ADamagedByteAnywhereIsRefused) {
    const std::vector<std::uint8_t> good = Record(SomeRecords(), true);
    std::mt19937 random(5);
    for (std::size_t i = 0; i < good.size(); ++i) {
        std::vector<std::uint8_t> bad = good;
        bad[i] ^= static_cast<std::uint8_t>(1 + random() % 255);
        const ReplayLoad load = ReadReplay(bad);
        EXPECT_FALSE(load.ok() && load.data.complete) << "byte " << i << " of " << good.size();
    }
}

TEST(ReplayFile, RandomBytesAfterAGoodHeaderAreRefusedOrCutShortNeverPlayed) {
    std::mt19937 random(11);
    for (int n = 0; n < 200; ++n) {
        std::vector<std::uint8_t> file = ReplayHeader(kReplayFormatVersion, GameBuildId());
        const std::size_t len = random() % 400;
        for (std::size_t i = 0; i < len; ++i) file.push_back(static_cast<std::uint8_t>(random()));
        const ReplayLoad load = ReadReplay(file);
        EXPECT_FALSE(load.ok()) << n;
    }
}

// An hour at 60 frames a second, with the pointer dragging the view a third of the time and a
// key changing every second: well under 5 MB.
TEST(ReplayFile, AnHourOfPlayStaysSmall) {
    ReplayWriter w(SomeStart());
    std::mt19937 random(3);
    std::uint64_t frames = 0;
    for (int second = 0; second < 3600; ++second) {
        w.Write(ReplayRecord::KeyPress(second % 2 ? KeyCode::W : KeyCode::A, second % 3 == 0));
        for (int f = 0; f < 60; ++f) {
            if (second % 3 == 0)
                w.Write(ReplayRecord::MouseMove(
                    {static_cast<float>(random() % 1280), static_cast<float>(random() % 720)}));
            // A display's frames wander around 16.7 ms.
            w.Write(ReplayRecord::Frame(16600 + static_cast<std::uint32_t>(random() % 140)));
            ++frames;
        }
        w.Checkpoint(frames, Hash(frames));
    }
    w.Finish(frames, Hash(0));
    EXPECT_LT(w.size(), 5u << 20);
    const ReplayLoad load = ReadReplay(w.Snapshot(0, {}));
    ASSERT_TRUE(load.ok()) << load.error;
    EXPECT_EQ(load.data.frames, 216000u);
}

}  // namespace
}  // namespace gw::play
