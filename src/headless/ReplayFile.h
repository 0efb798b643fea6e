#pragma once
// A recorded session of the game (docs/replays.md): everything its frames depend on, so that a
// replay plays the very same frames and ends in the same state hash.
//
// The file is the magic "GWREPLAY", the format version and the game build that wrote it (plain,
// so that another version is refused before anything is read), then one zlib stream of records.
// The first record holds the start (seed, settings, store, platform answers); then, for every
// frame, what the window fed the game before it (keys, pointer, touches, sticks, focus, console)
// and the outside answers read during it, closed by the frame's own record (its length). Each
// second of play adds a state-hash checkpoint, which also carries a checksum of the records since
// the one before, and the stream is flushed there, so a crash leaves everything up to that point
// readable. A finished recording ends with the final state hash.
//
//   ReplayWriter w(start, "session.gwreplay");      // or no file: memory only
//   w.Write(ReplayRecord::KeyPress(KeyCode::W, true));
//   w.Write(ReplayRecord::Frame(16667));
//   w.Checkpoint(60, hash);
//   w.Finish(frames, hash);
//   ReplayLoad r = ReadReplayFile("session.gwreplay");  // r.ok(), r.data.records ...

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/DataFile.h"
#include "engine/core/MemoryKeyStore.h"
#include "engine/input/Input.h"
#include "engine/services/offline/OfflineNativePrefs.h"
#include "headless/StateHash.h"

namespace gw::play {

// Raised whenever the layout of the records changes; a file of another version is refused.
inline constexpr std::uint32_t kReplayFormatVersion = 1;
inline constexpr std::string_view kReplayMagic = "GWREPLAY";

// The game build that this program is (version and source revision), written into every
// recording: a recording replays only in the build that made it.
const char* GameBuildId();

// Frame lengths are recorded in whole microseconds; the game is fed exactly this value, live and
// in the replay.
float FrameSeconds(std::uint32_t micros);
std::uint32_t FrameMicros(float seconds);

// How the session started: everything the first frame depends on besides the program itself.
struct ReplayStart {
    std::uint64_t seed = 1;
    // A scene started instead of the boot scene (empty: the boot scene, as a player's game).
    std::string startScene;
    // The settings as the game read them (Settings::ToJson), and the folder they came from.
    std::string settingsJson;
    std::string settingsBaseDir;
    // The key store and the platform preferences as they were before the first frame.
    MemoryKeyStore::Values store;
    OfflineNativePrefs::Values nativePrefs;
    // What the device said: its language and platform (enumerator values).
    int systemLanguage = 0;
    int runtimePlatform = 0;
    // Whether a network was reachable (a NetworkReachability), as the device answered at the
    // start; -1 when the settings fix the answer.
    int reachability = -1;
    // The wall clock at the start, in microseconds since 1970; the game's clock runs on from it
    // with the frames' real time.
    std::int64_t clockStartMicros = 0;

    bool operator==(const ReplayStart&) const = default;
};

enum class RecordKind : std::uint8_t {
    Start = 1,
    Frame,           // u: the frame's length in microseconds; closes the frame
    Screen,          // x, y: the drawable size in pixels
    Sticks,          // x, y: the move stick; z, w: the look stick
    Key,             // a: KeyCode; b: bit 0 down, bit 1 raw (straight to the input, no shortcut)
    MouseMove,       // x, y: screen pixels, origin bottom left
    MouseButton,     // a: button; b: down; x, y: where
    Touch,           // a: TouchChange; u: the window's finger id; x, y: where
    Focus,           // a: 1 gained, 0 lost
    Console,         // a: ConsoleAction
    ConsoleText,     // text: typed into the console's line
    Reachability,    // a: NetworkReachability, as the device answered
    RemoteDocument,  // a: FileText::Status; text; problem: the remote configuration as read
    Checkpoint,      // u: frames played; hash
    End,             // u: frames played; hash
};
const char* ToString(RecordKind kind);

enum class TouchChange : std::uint8_t { Down, Move, Up, CancelAll };
enum class ConsoleAction : std::uint8_t { Toggle, Submit, Backspace, Close };

struct ReplayRecord {
    RecordKind kind = RecordKind::Frame;
    std::uint64_t u = 0;
    int a = 0;
    int b = 0;
    float x = 0, y = 0, z = 0, w = 0;
    std::string text;
    std::string problem;
    StateHash hash;

    static ReplayRecord Frame(std::uint32_t micros);
    static ReplayRecord Screen(Vec2 size);
    static ReplayRecord Sticks(Vec2 move, Vec2 look);
    static ReplayRecord KeyPress(KeyCode key, bool down, bool raw = false);
    static ReplayRecord MouseMove(Vec2 p);
    static ReplayRecord MouseButton(int button, bool down, Vec2 p);
    static ReplayRecord Touch(TouchChange change, std::int64_t finger, Vec2 p);
    static ReplayRecord Focus(bool gained);
    static ReplayRecord Console(ConsoleAction action);
    static ReplayRecord ConsoleText(std::string_view utf8);
    static ReplayRecord Reachability(int reachability);
    static ReplayRecord RemoteDocument(const FileText& read);

    FileText document() const;
    bool operator==(const ReplayRecord&) const = default;
};

// Writes a recording as the game plays. Every byte also stays in memory, so a bug report can
// take a complete copy of the recording so far (`Snapshot`) at any time.
class ReplayWriter {
  public:
    // `file` empty: memory only. A file that cannot be created is logged and the recording goes
    // on in memory (`fileFailed()`).
    ReplayWriter(const ReplayStart& start, const std::filesystem::path& file = {});
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    void Write(const ReplayRecord& record);
    // The state after `frames` frames; flushes everything so far to the file.
    void Checkpoint(std::uint64_t frames, const StateHash& hash);
    // Ends the recording with the final state; nothing can be written after it.
    void Finish(std::uint64_t frames, const StateHash& hash);
    // Pushes what is compressed so far to the file (readable up to here).
    void Flush();
    // A complete recording of everything so far, ending in `hash`; the recording goes on.
    std::vector<std::uint8_t> Snapshot(std::uint64_t frames, const StateHash& hash) const;

    bool finished() const { return finished_; }
    bool fileFailed() const { return fileFailed_; }
    const std::filesystem::path& file() const { return file_; }
    // The compressed bytes written so far.
    std::size_t size() const { return out_.size(); }

  private:
    struct Stream;
    void Append(const std::vector<std::uint8_t>& raw, bool checksummed);
    void Deflate(int flush);
    void ToFile();

    std::unique_ptr<Stream> z_;
    std::vector<std::uint8_t> out_;
    std::size_t written_ = 0;  // bytes of out_ already in the file
    std::uint32_t chunkCrc_ = 0;
    std::filesystem::path file_;
    std::FILE* fp_ = nullptr;
    bool fileFailed_ = false;
    bool finished_ = false;
};

struct ReplayData {
    ReplayStart start;
    // Every record after the start, up to the last whole frame's (and its checkpoint).
    std::vector<ReplayRecord> records;
    std::uint64_t frames = 0;
    // The recording ended properly (its final hash is the last record); otherwise it was cut
    // short, as a crash leaves it, and `cut` says where.
    bool complete = false;
    std::string cut;
};

struct ReplayLoad {
    // Empty when the recording can be replayed; otherwise why not, for the player.
    std::string error;
    ReplayData data;
    bool ok() const { return error.empty(); }
};

ReplayLoad ReadReplay(std::span<const std::uint8_t> bytes);
ReplayLoad ReadReplayFile(const std::filesystem::path& file);

// The header a recording of another version carries (tests, tools).
std::vector<std::uint8_t> ReplayHeader(std::uint32_t version, std::string_view buildId);

}  // namespace gw::play
