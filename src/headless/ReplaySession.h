#pragma once
// The two ends of a recorded session around the game: taking down how a game starts and what it
// hears while it runs (`SessionRecorder`), and setting a game up again from a recording
// (`ReplayGameOptions`, `ApplyReplayStart`). docs/replays.md tells what is recorded and why that
// is enough.

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "headless/ReplayFile.h"
#include "scenes/Game.h"

namespace gw::play {

// The outside answers the game reads in the middle of a frame (the remote-configuration
// document), recorded as they are read or handed back from a recording. Shared between the
// game's options, which read through it, and the recorder or the replay, which fill it.
class OutsideAnswers {
  public:
    // Reads the file and, while recording, takes the answer down.
    FileText ReadRemoteConfig(const std::filesystem::path& file);
    void RecordInto(class SessionRecorder* recorder) { recorder_ = recorder; }

    // Replaying: the answers of the frame about to run, in the order they were read.
    void Replay(const ReplayRecord& answer) { queued_.push_back(answer.document()); }
    void BeginReplay() { replaying_ = true; }
    // Answers the frame asked for that the recording did not hold, and recorded answers the
    // frame never asked for; both mean the replay went another way.
    int missed() const { return missed_; }
    std::size_t unread() const { return queued_.size(); }
    void DropUnread() { queued_.clear(); }

  private:
    SessionRecorder* recorder_ = nullptr;
    bool replaying_ = false;
    std::deque<FileText> queued_;
    int missed_ = 0;
};

// The game's options with the hooks a recorded session needs: the clock that runs from the
// start's moment, and the remote configuration read through `answers`.
void HookOutside(GameOptions& options, std::chrono::system_clock::time_point clockStart,
                 const std::shared_ptr<OutsideAnswers>& answers);

// How `game` stands before its first frame. `reachability` is the device's answer that the
// session starts with (-1 when the settings fix it).
ReplayStart CaptureStart(Game& game, const std::string& startScene,
                         std::chrono::system_clock::time_point clockStart, int reachability);

// Options for a game that replays `start`: no data directory (nothing on disk is read or
// written), the recorded seed and settings, and the outside hooks.
GameOptions ReplayGameOptions(const ReplayStart& start,
                              const std::shared_ptr<OutsideAnswers>& answers);
// Puts the recorded store, platform preferences and device answers into a game made with
// `ReplayGameOptions`, before it starts.
void ApplyReplayStart(Game& game, const ReplayStart& start);

// Records a session as it plays: the window's input through `Write`, a frame's end through
// `FrameDone`, which adds a state-hash checkpoint (and flushes the file) after each second of
// play, and the final state at `Finish`.
class SessionRecorder {
  public:
    SessionRecorder(Game& game, const ReplayStart& start, const std::filesystem::path& file);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    void Write(const ReplayRecord& record) { writer_.Write(record); }
    void FrameDone(std::uint32_t micros);
    void Flush() { writer_.Flush(); }
    void Finish();
    // A complete recording of the session so far (for a bug report).
    std::vector<std::uint8_t> Snapshot();

    std::uint64_t frames() const { return frames_; }
    double seconds() const { return seconds_; }
    const ReplayWriter& writer() const { return writer_; }

  private:
    Game& game_;
    ReplayWriter writer_;
    std::uint64_t frames_ = 0;
    double seconds_ = 0;
};

// The every-session recordings in `dir`: a fresh file name for one starting now, and the oldest
// removed so that `keep` remain (the one about to be written among them).
std::filesystem::path NewSessionFile(const std::filesystem::path& dir, int keep);

}  // namespace gw::play
