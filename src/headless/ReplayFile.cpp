/*
 * Writes a recorded session as compact bytes and reads it back, refusing bytes that do not fit. A
 * recording is a plain header, then one zlib stream of records, each a kind, a length and a
 * payload. The start comes first; checkpoints and the end seal the records since the last seal
 * with a checksum, a frame count and a state hash. ReplayWriter collects the bytes in memory and
 * copies them to the file on a flush; ReadReplay inflates, checks and decodes. Encoders and
 * decoders mirror each other field by field, so a change to one needs the same change in the
 * other.
 */
#include "headless/ReplayFile.h"

#include <unistd.h>
#include <zlib.h>

#include <fmt/format.h>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace gw::play {
namespace {

// A recording of ten hours inflates to far less; more is a damaged or hostile file.
constexpr std::size_t kMaxInflated = std::size_t{1} << 30;

// Grows a byte buffer in the recording's encoding. Multi-byte values go out lowest byte first
// whatever the machine's own order is.
class Out {
  public:
    void U8(unsigned v) { b_.push_back(static_cast<std::uint8_t>(v)); }
    // Seven bits to a byte, lowest first, with the top bit set while more follow. 300 becomes 0xAC
    // 0x02: its low seven bits, 0x2C, with the top bit added, then 300 >> 7 = 2. Values below 128
    // take one byte.
    void Var(std::uint64_t v) {
        while (v >= 0x80) {
            U8(static_cast<unsigned>(v & 0x7f) | 0x80);
            v >>= 7;
        }
        U8(static_cast<unsigned>(v));
    }
    // Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3. Cast directly to unsigned, -1 would take ten bytes.
    void Signed(std::int64_t v) {
        Var((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    void Fixed(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) U8(static_cast<unsigned>(v >> (8 * i)) & 0xff);
    }
    // Writes the bit pattern, not a decimal text, so no rounding comes between recording and
    // replay.
    void F32(float f) { Fixed(std::bit_cast<std::uint32_t>(f), 4); }
    void Str(std::string_view s) {
        Var(s.size());
        b_.insert(b_.end(), s.begin(), s.end());
    }
    // The buffer itself, not a copy: the encoders move it out as their last step, and Framed and
    // ReplayHeader append raw bytes through it.
    std::vector<std::uint8_t>& bytes() { return b_; }

  private:
    std::vector<std::uint8_t> b_;
};

// Reads what Out wrote, from bytes it does not own and that must outlive it. Errors stick: after
// the first bad read ok() stays false and later reads give zeros or empty strings, so a decoder
// can read a whole record and check once at the end.
class In {
  public:
    In(const std::uint8_t* p, std::size_t n) : p_(p), n_(n) {}
    bool ok() const { return ok_; }
    // True after a failure as well, because Fail moves to the end. It has to be paired with ok()
    // to mean that the bytes were used up properly.
    bool done() const { return pos_ == n_; }
    std::size_t pos() const { return pos_; }
    unsigned U8() {
        if (pos_ >= n_) return Fail();
        return p_[pos_++];
    }
    // Ten bytes are enough for 64 bits, so the shift runs from 0 to 63. A tenth byte that still
    // asks for another is an error, which bounds the loop.
    std::uint64_t Var() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (pos_ >= n_) return Fail();
            const std::uint8_t c = p_[pos_++];
            v |= static_cast<std::uint64_t>(c & 0x7f) << shift;
            if (!(c & 0x80)) return v;
        }
        return Fail();
    }
    std::int64_t Signed() {
        const std::uint64_t z = Var();
        // Undoes Out::Signed: the lowest bit spreads into a mask of all zeros or all ones. For 3
        // this is 1 ^ all ones, which is -2.
        return static_cast<std::int64_t>((z >> 1) ^ (~(z & 1) + 1));
    }
    std::uint64_t Fixed(int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(U8()) << (8 * i);
        return v;
    }
    float F32() { return std::bit_cast<float>(static_cast<std::uint32_t>(Fixed(4))); }
    std::string Str() {
        const std::uint64_t len = Var();
        // Compared with what is left before the string is made, so a damaged length cannot ask for
        // a huge allocation. `pos_` does not pass `n_`, so the subtraction does not wrap.
        if (!ok_ || len > n_ - pos_) {
            Fail();
            return {};
        }
        std::string s(reinterpret_cast<const char*>(p_ + pos_), static_cast<std::size_t>(len));
        pos_ += static_cast<std::size_t>(len);
        return s;
    }
    // Signed numbers can be 64 bits wide in the file; one outside the range of int is an error
    // instead of being cut to fit.
    int Int() {
        const std::int64_t v = Signed();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return static_cast<int>(Fail());
        return static_cast<int>(v);
    }

  private:
    // Jumping to the end makes the following reads fail too and stops loops that run until done().
    unsigned Fail() {
        ok_ = false;
        pos_ = n_;
        return 0;
    }
    const std::uint8_t* p_;
    std::size_t n_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

void PutHash(Out& o, const StateHash& h) {
    o.Fixed(h.objects, 8);
    o.Fixed(h.keys, 8);
    o.Fixed(h.events, 8);
    o.Fixed(h.total, 8);
}

StateHash GetHash(In& in) {
    StateHash h;
    h.objects = in.Fixed(8);
    h.keys = in.Fixed(8);
    h.events = in.Fixed(8);
    h.total = in.Fixed(8);
    return h;
}

// The order of the writes is the format. DecodeStart reads in the same order, and nothing in the
// bytes names a field.
std::vector<std::uint8_t> EncodeStart(const ReplayStart& s) {
    Out o;
    o.Var(s.seed);
    o.Str(s.startScene);
    o.Str(s.settingsJson);
    o.Str(s.settingsBaseDir);
    o.Var(s.store.size());
    for (const auto& [key, value] : s.store) {
        o.Str(key);
        // The variant's index is the type tag, so the order of its alternatives belongs to the
        // file format: DecodeStart takes 0 as int, 1 as float and 2 as string.
        o.U8(static_cast<unsigned>(value.index()));
        if (const int* i = std::get_if<int>(&value))
            o.Signed(*i);
        else if (const float* f = std::get_if<float>(&value))
            o.F32(*f);
        else
            o.Str(std::get<std::string>(value));
    }
    o.Var(s.nativePrefs.size());
    for (const auto& [key, value] : s.nativePrefs) {
        o.Str(key);
        // The tags differ from those of the store above: here 0 is a string and 1 an int.
        o.U8(static_cast<unsigned>(value.index()));
        if (const std::string* t = std::get_if<std::string>(&value))
            o.Str(*t);
        else
            o.Signed(std::get<int>(value));
    }
    o.Signed(s.systemLanguage);
    o.Signed(s.runtimePlatform);
    o.Signed(s.reachability);
    o.Signed(s.clockStartMicros);
    return std::move(o.bytes());
}

// Gives false when the bytes run out, a type tag is unknown or one of the closing numbers is out
// of range. `s` may be partly filled by then; ReadReplay discards it with the rest of the load.
bool DecodeStart(In& in, ReplayStart& s) {
    s.seed = in.Var();
    s.startScene = in.Str();
    s.settingsJson = in.Str();
    s.settingsBaseDir = in.Str();
    const std::uint64_t keys = in.Var();
    // The ok() test is what ends the loop on damaged input: the count is read from the file and
    // may be enormous, while reads past the end no longer advance.
    for (std::uint64_t i = 0; in.ok() && i < keys; ++i) {
        std::string key = in.Str();
        switch (in.U8()) {
            case 0:
                s.store[key] = in.Int();
                break;
            case 1:
                s.store[key] = in.F32();
                break;
            case 2:
                s.store[key] = in.Str();
                break;
            default:
                return false;
        }
    }
    const std::uint64_t prefs = in.Var();
    for (std::uint64_t i = 0; in.ok() && i < prefs; ++i) {
        std::string key = in.Str();
        switch (in.U8()) {
            case 0:
                s.nativePrefs[key] = in.Str();
                break;
            case 1:
                s.nativePrefs[key] = in.Int();
                break;
            default:
                return false;
        }
    }
    s.systemLanguage = in.Int();
    s.runtimePlatform = in.Int();
    s.reachability = in.Int();
    s.clockStartMicros = in.Signed();
    // The start may hold a reachability of -1, while a Reachability record must be 0 or higher.
    // The upper bounds name enum values, so a value added behind them is refused until the bound
    // moves.
    return in.ok() && s.reachability >= -1 &&
           s.reachability <= static_cast<int>(NetworkReachability::ReachableViaLocalAreaNetwork) &&
           s.systemLanguage >= 0 && s.systemLanguage <= static_cast<int>(SystemLanguage::Unknown) &&
           s.runtimePlatform >= 0 &&
           s.runtimePlatform <= static_cast<int>(RuntimePlatform::IPhonePlayer);
}

// Writes only the fields that the kind uses. Framed puts the kind and the length in front, so
// neither appears here.
std::vector<std::uint8_t> EncodePayload(const ReplayRecord& r) {
    Out o;
    switch (r.kind) {
        case RecordKind::Start:
            break;
        case RecordKind::Frame:
            o.Var(r.u);
            break;
        case RecordKind::Screen:
        case RecordKind::MouseMove:
            o.F32(r.x);
            o.F32(r.y);
            break;
        case RecordKind::Sticks:
            o.F32(r.x);
            o.F32(r.y);
            o.F32(r.z);
            o.F32(r.w);
            break;
        case RecordKind::Key:
            o.U8(static_cast<unsigned>(r.a));
            o.U8(static_cast<unsigned>(r.b));
            break;
        case RecordKind::MouseButton:
            o.U8(static_cast<unsigned>(r.a));
            o.U8(static_cast<unsigned>(r.b));
            o.F32(r.x);
            o.F32(r.y);
            break;
        case RecordKind::Touch:
            o.U8(static_cast<unsigned>(r.a));
            // The finger's number sits in `u` through a plain cast. Going back to a signed value
            // keeps -1 at one byte, and the decoder casts it the same way.
            o.Signed(static_cast<std::int64_t>(r.u));
            o.F32(r.x);
            o.F32(r.y);
            break;
        case RecordKind::Focus:
        case RecordKind::Console:
        case RecordKind::Reachability:
            o.U8(static_cast<unsigned>(r.a));
            break;
        case RecordKind::ConsoleText:
            o.Str(r.text);
            break;
        case RecordKind::RemoteDocument:
            o.U8(static_cast<unsigned>(r.a));
            o.Str(r.text);
            o.Str(r.problem);
            break;
        case RecordKind::Checkpoint:
        case RecordKind::End:
            o.Var(r.u);
            PutHash(o, r.hash);
            break;
    }
    return std::move(o.bytes());
}

// The highest value each small field may take.
bool Small(int v, int max) {
    return v >= 0 && v <= max;
}

// Decodes one payload and checks its ranges, so that the small numbers can be cast back to their
// enums and the coordinates are finite. It does not check for leftover bytes; ReadReplay does that
// with done().
bool DecodePayload(RecordKind kind, In& in, ReplayRecord& r) {
    r.kind = kind;
    switch (kind) {
        case RecordKind::Start:
            // ReadReplay decodes the first record itself with DecodeStart, so a start that reaches
            // this point is a second one.
            return false;
        case RecordKind::Frame:
            r.u = in.Var();
            // Sixty seconds in microseconds, the longest frame that FrameMicros gives.
            return in.ok() && r.u <= 60'000'000;
        case RecordKind::Screen:
        case RecordKind::MouseMove:
            r.x = in.F32();
            r.y = in.F32();
            return in.ok() && std::isfinite(r.x) && std::isfinite(r.y);
        case RecordKind::Sticks:
            r.x = in.F32();
            r.y = in.F32();
            r.z = in.F32();
            r.w = in.F32();
            // An infinity or NaN in any of the four makes the sum infinite or NaN, so one test
            // covers them.
            return in.ok() && std::isfinite(r.x + r.y + r.z + r.w);
        case RecordKind::Key:
            r.a = static_cast<int>(in.U8());
            r.b = static_cast<int>(in.U8());
            // The second field is the two bits packed by KeyPress, hence 0 to 3.
            return in.ok() && Small(r.a, static_cast<int>(KeyCode::Count) - 1) && Small(r.b, 3);
        case RecordKind::MouseButton:
            r.a = static_cast<int>(in.U8());
            r.b = static_cast<int>(in.U8());
            r.x = in.F32();
            r.y = in.F32();
            return in.ok() && Small(r.a, 3) && Small(r.b, 1) && std::isfinite(r.x + r.y);
        case RecordKind::Touch:
            r.a = static_cast<int>(in.U8());
            r.u = static_cast<std::uint64_t>(in.Signed());
            r.x = in.F32();
            r.y = in.F32();
            return in.ok() && Small(r.a, static_cast<int>(TouchChange::CancelAll)) &&
                   std::isfinite(r.x + r.y);
        case RecordKind::Focus:
            r.a = static_cast<int>(in.U8());
            return in.ok() && Small(r.a, 1);
        case RecordKind::Console:
            r.a = static_cast<int>(in.U8());
            return in.ok() && Small(r.a, static_cast<int>(ConsoleAction::Close));
        case RecordKind::Reachability:
            r.a = static_cast<int>(in.U8());
            return in.ok() &&
                   Small(r.a, static_cast<int>(NetworkReachability::ReachableViaLocalAreaNetwork));
        case RecordKind::ConsoleText:
            r.text = in.Str();
            return in.ok();
        case RecordKind::RemoteDocument:
            r.a = static_cast<int>(in.U8());
            r.text = in.Str();
            r.problem = in.Str();
            return in.ok() && Small(r.a, static_cast<int>(FileText::Status::TooLarge));
        case RecordKind::Checkpoint:
        case RecordKind::End:
            r.u = in.Var();
            r.hash = GetHash(in);
            return in.ok();
    }
    return false;
}

// The length lets a reader find the next record without decoding this one. A frame of 16667
// microseconds takes five bytes: the kind, the length 3 and a three-byte number.
std::vector<std::uint8_t> Framed(RecordKind kind, const std::vector<std::uint8_t>& payload) {
    Out o;
    o.U8(static_cast<unsigned>(kind));
    o.Var(payload.size());
    std::vector<std::uint8_t>& b = o.bytes();
    b.insert(b.end(), payload.begin(), payload.end());
    return std::move(b);
}

// Continues a running checksum: feeding two pieces in turn gives the same value as feeding them
// joined. zlib takes the length as a uInt, so long input goes in steps of at most 2^30 bytes; with
// nothing to add, `crc` comes back unchanged.
std::uint32_t Crc(std::uint32_t crc, const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        const uInt step = static_cast<uInt>(std::min<std::size_t>(n, 1u << 30));
        crc = static_cast<std::uint32_t>(crc32(crc, p, step));
        p += step;
        n -= step;
    }
    return crc;
}

// A checkpoint's or the end's record: its hash and the checksum of the records before it.
std::vector<std::uint8_t> Sealed(RecordKind kind, std::uint64_t frames, const StateHash& hash,
                                 std::uint32_t crc) {
    // ReadReplay takes these fields apart in this order: frame count, hash, checksum.
    Out o;
    o.Var(frames);
    PutHash(o, hash);
    o.Fixed(crc, 4);
    return Framed(kind, o.bytes());
}

ReplayLoad Refuse(std::string why) {
    ReplayLoad r;
    r.error = std::move(why);
    return r;
}

}  // namespace

// Divides as a double and rounds to float once, so a given count of microseconds yields the same
// frame time when recording and when replaying.
float FrameSeconds(std::uint32_t micros) {
    return static_cast<float>(static_cast<double>(micros) / 1e6);
}

// Frame times are kept as whole microseconds: 1/60 of a second becomes 16667. The test is written
// so that NaN fails it and gives 0 like zero and negative times; anything above 60 seconds is held
// to 60.
std::uint32_t FrameMicros(float seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<std::uint32_t>(std::llround(std::min(seconds, 60.0f) * 1e6));
}

const char* ToString(RecordKind kind) {
    switch (kind) {
        case RecordKind::Start:
            return "start";
        case RecordKind::Frame:
            return "frame";
        case RecordKind::Screen:
            return "screen";
        case RecordKind::Sticks:
            return "sticks";
        case RecordKind::Key:
            return "key";
        case RecordKind::MouseMove:
            return "mouse move";
        case RecordKind::MouseButton:
            return "mouse button";
        case RecordKind::Touch:
            return "touch";
        case RecordKind::Focus:
            return "focus";
        case RecordKind::Console:
            return "console";
        case RecordKind::ConsoleText:
            return "console text";
        case RecordKind::Reachability:
            return "reachability";
        case RecordKind::RemoteDocument:
            return "remote document";
        case RecordKind::Checkpoint:
            return "checkpoint";
        case RecordKind::End:
            return "end";
    }
    return "?";
}

ReplayRecord ReplayRecord::Frame(std::uint32_t micros) {
    ReplayRecord r;
    r.kind = RecordKind::Frame;
    r.u = micros;
    return r;
}
ReplayRecord ReplayRecord::Screen(Vec2 size) {
    ReplayRecord r;
    r.kind = RecordKind::Screen;
    r.x = size.x;
    r.y = size.y;
    return r;
}
ReplayRecord ReplayRecord::Sticks(Vec2 move, Vec2 look) {
    ReplayRecord r;
    r.kind = RecordKind::Sticks;
    r.x = move.x;
    r.y = move.y;
    r.z = look.x;
    r.w = look.y;
    return r;
}
ReplayRecord ReplayRecord::KeyPress(KeyCode key, bool down, bool raw) {
    ReplayRecord r;
    r.kind = RecordKind::Key;
    r.a = static_cast<int>(key);
    // Bit 0 is `down` and bit 1 is `raw`: a plain press is 1, a raw release 2, a raw press 3.
    r.b = (down ? 1 : 0) | (raw ? 2 : 0);
    return r;
}
ReplayRecord ReplayRecord::MouseMove(Vec2 p) {
    ReplayRecord r;
    r.kind = RecordKind::MouseMove;
    r.x = p.x;
    r.y = p.y;
    return r;
}
ReplayRecord ReplayRecord::MouseButton(int button, bool down, Vec2 p) {
    ReplayRecord r;
    r.kind = RecordKind::MouseButton;
    r.a = button;
    r.b = down ? 1 : 0;
    r.x = p.x;
    r.y = p.y;
    return r;
}
ReplayRecord ReplayRecord::Touch(TouchChange change, std::int64_t finger, Vec2 p) {
    ReplayRecord r;
    r.kind = RecordKind::Touch;
    r.a = static_cast<int>(change);
    r.u = static_cast<std::uint64_t>(finger);
    r.x = p.x;
    r.y = p.y;
    return r;
}
ReplayRecord ReplayRecord::Focus(bool gained) {
    ReplayRecord r;
    r.kind = RecordKind::Focus;
    r.a = gained ? 1 : 0;
    return r;
}
ReplayRecord ReplayRecord::Console(ConsoleAction action) {
    ReplayRecord r;
    r.kind = RecordKind::Console;
    r.a = static_cast<int>(action);
    return r;
}
ReplayRecord ReplayRecord::ConsoleText(std::string_view utf8) {
    ReplayRecord r;
    r.kind = RecordKind::ConsoleText;
    r.text = std::string(utf8);
    return r;
}
ReplayRecord ReplayRecord::Reachability(int reachability) {
    ReplayRecord r;
    r.kind = RecordKind::Reachability;
    r.a = reachability;
    return r;
}
ReplayRecord ReplayRecord::RemoteDocument(const FileText& read) {
    ReplayRecord r;
    r.kind = RecordKind::RemoteDocument;
    r.a = static_cast<int>(read.status);
    r.text = read.text;
    r.problem = read.problem;
    return r;
}

// Meant for a RemoteDocument record, whose `a` holds the status. For records read from a file
// DecodePayload has already checked that the number is within range for this cast.
FileText ReplayRecord::document() const {
    FileText f;
    f.status = static_cast<FileText::Status>(a);
    f.text = text;
    f.problem = problem;
    return f;
}

// Left uncompressed, so a foreign format or build can be turned down before anything is inflated:
// the magic, four bytes of version, two bytes of id length, the id. The id is cut to 65535 bytes,
// the most that its length field can express.
std::vector<std::uint8_t> ReplayHeader(std::uint32_t version, std::string_view buildId) {
    Out o;
    for (const char c : kReplayMagic) o.U8(static_cast<unsigned char>(c));
    o.Fixed(version, 4);
    const std::size_t len = std::min<std::size_t>(buildId.size(), 0xffff);
    o.Fixed(len, 2);
    std::vector<std::uint8_t>& b = o.bytes();
    b.insert(b.end(), buildId.begin(), buildId.begin() + static_cast<std::ptrdiff_t>(len));
    return std::move(b);
}

// ---- writing ----

struct ReplayWriter::Stream {
    z_stream z{};
    // Set only once deflateInit has worked. Until then there is no compressor state to free, and
    // Append and Deflate do nothing.
    bool open = false;
    ~Stream() {
        if (open) deflateEnd(&z);
    }
};

namespace {

// Runs the compressor over `raw` (nothing more when empty) and appends what it gives to `out`.
void Run(z_stream& z, const std::vector<std::uint8_t>& raw, int flush,
         std::vector<std::uint8_t>& out) {
    // zlib only reads through this pointer; the cast is there for its non-const type.
    z.next_in = const_cast<Bytef*>(raw.data());
    z.avail_in = static_cast<uInt>(raw.size());
    std::uint8_t buf[16384];
    for (;;) {
        z.next_out = buf;
        z.avail_out = sizeof buf;
        const int ret = deflate(&z, flush);
        out.insert(out.end(), buf, buf + (sizeof buf - z.avail_out));
        if (ret == Z_STREAM_END || ret == Z_STREAM_ERROR) break;
        // Room left in the buffer with the input used up means that the compressor has nothing
        // more to give. A buffer filled to its last byte may hide further output, so the loop goes
        // round again even with no input left.
        if (z.avail_in == 0 && z.avail_out != 0) break;
    }
}

}  // namespace

// A file that cannot be opened leaves the session recorded in memory. A compressor that does not
// start leaves only the header, and later writes are ignored.
ReplayWriter::ReplayWriter(const ReplayStart& start, const std::filesystem::path& file)
    : z_(std::make_unique<Stream>()), file_(file) {
    out_ = ReplayHeader(kReplayFormatVersion, GameBuildId());
    z_->open = deflateInit(&z_->z, 6) == Z_OK;
    if (!z_->open) Log::Error("Recording: the compressor did not start; nothing is recorded");
    if (!file_.empty()) {
        // Created afresh, never written through a link: a file of that name from before (an
        // earlier recording) is replaced, anything else at the name is left alone.
        std::error_code ec;
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(file_, ec)))
            std::filesystem::remove(file_, ec);
        std::string error;
        const int fd = CreateExclusive(file_, error);
        // Once this works the stream owns the descriptor and fclose closes it. If it fails the
        // descriptor is still open and has to be closed by hand.
        if (fd >= 0) fp_ = fdopen(fd, "wb");
        if (!fp_) {
            if (fd >= 0) ::close(fd);
            fileFailed_ = true;
            Log::Error("Recording: {} cannot be written ({}); the session is recorded in memory",
                       file_.string(), error.empty() ? std::strerror(errno) : error);
        }
    }
    // ReadReplay accepts no other record in first place. The flush that follows puts the header
    // and the start into the file at once, so a session that breaks off early still leaves a file
    // that loads.
    Append(Framed(RecordKind::Start, EncodeStart(start)), true);
    Flush();
}

ReplayWriter::~ReplayWriter() {
    if (fp_) std::fclose(fp_);
}

// The checksum is taken over the framed bytes before compression, which is what ReadReplay has
// after inflating. The compressor may hold the bytes back until a flush, so `out_` need not grow
// here.
void ReplayWriter::Append(const std::vector<std::uint8_t>& raw, bool checksummed) {
    if (finished_ || !z_->open) return;
    if (checksummed) chunkCrc_ = Crc(chunkCrc_, raw.data(), raw.size());
    Run(z_->z, raw, Z_NO_FLUSH, out_);
}

void ReplayWriter::Write(const ReplayRecord& record) {
    // These three come only from the constructor, Checkpoint and Finish, which keep the checksums
    // and the order right. One passed in by a caller is dropped, since the reader would refuse the
    // recording.
    if (record.kind == RecordKind::Start || record.kind == RecordKind::Checkpoint ||
        record.kind == RecordKind::End)
        return;
    Append(Framed(record.kind, EncodePayload(record)), true);
}

// Feeds no new input; the flush mode alone makes the compressor hand over what it holds back.
void ReplayWriter::Deflate(int flush) {
    if (finished_ || !z_->open) return;
    Run(z_->z, {}, flush, out_);
}

// Writes the part of `out_` that the file lacks: with 5000 bytes made and 4096 written, the last
// 904. `out_` keeps the whole recording, so after a failed write only the file is given up.
void ReplayWriter::ToFile() {
    if (!fp_ || written_ >= out_.size()) return;
    const std::size_t n = out_.size() - written_;
    if (std::fwrite(out_.data() + written_, 1, n, fp_) != n || std::fflush(fp_) != 0) {
        Log::Error("Recording: writing {} failed ({}); the rest is kept in memory", file_.string(),
                   std::strerror(errno));
        std::fclose(fp_);
        fp_ = nullptr;
        fileFailed_ = true;
        return;
    }
    written_ = out_.size();
}

// `frames` must equal the number of Frame records written so far, because ReadReplay compares the
// two. The seal stays out of the checksum, and the reset has to follow Sealed, which still needs
// the old value.
void ReplayWriter::Checkpoint(std::uint64_t frames, const StateHash& hash) {
    Append(Sealed(RecordKind::Checkpoint, frames, hash, chunkCrc_), false);
    chunkCrc_ = 0;
    Flush();
}

// A sync flush brings out what the compressor held and ends on a byte boundary, so the file up to
// this point can be inflated even if the process dies afterwards.
void ReplayWriter::Flush() {
    Deflate(Z_SYNC_FLUSH);
    ToFile();
}

// Seals the last records, closes the zlib stream and then the file. A second call does nothing.
void ReplayWriter::Finish(std::uint64_t frames, const StateHash& hash) {
    if (finished_) return;
    Append(Sealed(RecordKind::End, frames, hash, chunkCrc_), false);
    Deflate(Z_FINISH);
    // Set only after the end is in, because Append and Deflate both return early once this is
    // true.
    finished_ = true;
    ToFile();
    if (fp_) {
        std::fclose(fp_);
        fp_ = nullptr;
    }
}

// Gives a finished recording as of now while the live one goes on. The end record goes into a copy
// of the compressor, which also carries the bytes not yet handed out, and into a copy of `out_`.
// If the compressor cannot be copied, the result has no end record and reads as cut short.
std::vector<std::uint8_t> ReplayWriter::Snapshot(std::uint64_t frames,
                                                 const StateHash& hash) const {
    std::vector<std::uint8_t> out = out_;
    if (finished_ || !z_->open) return out;
    z_stream copy{};
    if (deflateCopy(&copy, &z_->z) != Z_OK) return out;
    Run(copy, Sealed(RecordKind::End, frames, hash, chunkCrc_), Z_FINISH, out);
    deflateEnd(&copy);
    return out;
}

// ---- reading ----

ReplayLoad ReadReplay(std::span<const std::uint8_t> bytes) {
    const std::size_t magic = kReplayMagic.size();
    if (bytes.empty()) return Refuse("it is cut short inside its header");
    // Compares only as many bytes as there are: a file that stops partway through the magic is
    // called cut short, while different bytes are called no recording.
    if (std::memcmp(bytes.data(), kReplayMagic.data(), std::min(magic, bytes.size())) != 0)
        return Refuse("it is not a Gloamwick recording");
    // The six are four bytes of version and two of id length.
    if (bytes.size() < magic + 6) return Refuse("it is cut short inside its header");
    In head(bytes.data() + magic, bytes.size() - magic);
    const auto version = static_cast<std::uint32_t>(head.Fixed(4));
    // Tested before the build id, since another format may lay out what follows differently.
    if (version != kReplayFormatVersion)
        return Refuse(fmt::format(
            "it was written in recording format {} and this game reads format {}: it comes "
            "from another version of the game",
            version, kReplayFormatVersion));
    const auto idLen = static_cast<std::size_t>(head.Fixed(2));
    if (idLen > bytes.size() - magic - 6) return Refuse("it is cut short inside its header");
    const std::string id(reinterpret_cast<const char*>(bytes.data() + magic + 6), idLen);
    if (id != GameBuildId())
        return Refuse(fmt::format(
            "it was recorded by game build {} and this is build {}: a recording replays only "
            "in the build that made it",
            id, GameBuildId()));
    const std::size_t bodyAt = magic + 6 + idLen;

    // Inflate as much as there is: a file cut short gives a prefix of the records.
    std::vector<std::uint8_t> raw;
    bool streamEnded = false;
    {
        z_stream z{};
        if (inflateInit(&z) != Z_OK) return Refuse("the decompressor did not start");
        z.next_in = const_cast<Bytef*>(bytes.data() + bodyAt);
        // zlib counts its input in 32 bits; the clamp keeps a longer span from wrapping round to a
        // small number.
        z.avail_in = static_cast<uInt>(std::min<std::size_t>(bytes.size() - bodyAt, 0xffffffffu));
        std::uint8_t buf[65536];
        std::string damage;
        for (;;) {
            z.next_out = buf;
            z.avail_out = sizeof buf;
            const int ret = inflate(&z, Z_NO_FLUSH);
            raw.insert(raw.end(), buf, buf + (sizeof buf - z.avail_out));
            // Tested after each buffer of 64 KiB, so a stream that goes on inflating is stopped at
            // most one buffer above the limit.
            if (raw.size() > kMaxInflated) {
                damage = "it inflates to more than any recording holds";
                break;
            }
            // inflate reports the end only after zlib's own checksum over the inflated data has
            // matched.
            if (ret == Z_STREAM_END) {
                streamEnded = true;
                if (z.avail_in != 0) damage = "it is damaged: there are bytes after its end";
                break;
            }
            // Z_BUF_ERROR is left out on purpose: it only says that no progress was possible, and
            // the test below takes that as the end of a shortened file.
            if (ret == Z_DATA_ERROR || ret == Z_NEED_DICT || ret == Z_MEM_ERROR ||
                ret == Z_STREAM_ERROR) {
                damage = fmt::format("it is damaged: its compressed data breaks off at byte {}",
                                     bodyAt + (bytes.size() - bodyAt - z.avail_in));
                break;
            }
            // No progress with all input used: the file ends here (cut short).
            if (z.avail_in == 0 && z.avail_out != 0) break;
        }
        inflateEnd(&z);
        if (!damage.empty()) return Refuse(damage);
    }

    ReplayLoad load;
    ReplayData& d = load.data;
    In in(raw.data(), raw.size());
    std::uint32_t crc = 0;
    bool started = false;
    std::size_t whole = 0;  // records up to the last whole frame
    std::uint64_t wholeFrames = 0;
    std::string cut;
    bool sawEnd = false;
    while (!in.done()) {
        const std::size_t at = in.pos();
        const unsigned tag = in.U8();
        const std::uint64_t len = in.Var();
        if (!in.ok() || len > raw.size() - in.pos()) {
            // A stream that reached its end lacks nothing, so a length that does not fit is
            // damage. In a shortened one it is merely where the bytes stop, and the records before
            // it are kept.
            if (streamEnded) return Refuse("it is damaged: a record runs past its end");
            cut = fmt::format("it is cut short inside a record, after frame {}", d.frames);
            break;
        }
        const std::uint8_t* payload = raw.data() + in.pos();
        // The payload gets a reader of its own, so a decoder cannot run into the next record, and
        // body.done() shows whether it used exactly `len` bytes.
        In body(payload, static_cast<std::size_t>(len));
        for (std::uint64_t i = 0; i < len; ++i) in.U8();
        const auto kind = static_cast<RecordKind>(tag);
        if (d.complete) return Refuse("it is damaged: records follow its end");
        if (!started) {
            if (kind != RecordKind::Start || !DecodeStart(body, d.start) || !body.done())
                return Refuse("it is damaged: it does not begin with its start");
            started = true;
            // Covers the record from its kind to the last payload byte, the same bytes that Append
            // took into its checksum.
            crc = Crc(crc, raw.data() + at, in.pos() - at);
            continue;
        }
        ReplayRecord r;
        if (tag < static_cast<unsigned>(RecordKind::Frame) ||
            tag > static_cast<unsigned>(RecordKind::End))
            return Refuse(fmt::format("it is damaged: an unknown record (kind {}) after frame {}",
                                      tag, d.frames));
        if (kind == RecordKind::Checkpoint || kind == RecordKind::End) {
            r.kind = kind;
            r.u = body.Var();
            r.hash = GetHash(body);
            const auto sum = static_cast<std::uint32_t>(body.Fixed(4));
            if (!body.ok() || !body.done())
                return Refuse(fmt::format("it is damaged: a malformed {} record after frame {}",
                                          ToString(kind), d.frames));
            // `crc` covers the records since the last seal; for the first seal that includes the
            // start.
            if (sum != crc)
                return Refuse(fmt::format(
                    "it is damaged: the records before frame {} do not match their checksum",
                    d.frames));
            if (r.u != d.frames)
                return Refuse(
                    fmt::format("it is damaged: a {} claims {} frames where {} were recorded",
                                ToString(kind), r.u, d.frames));
            crc = 0;
        } else {
            if (!DecodePayload(kind, body, r) || !body.done())
                return Refuse(fmt::format("it is damaged: a malformed {} record after frame {}",
                                          ToString(kind), d.frames));
            crc = Crc(crc, raw.data() + at, in.pos() - at);
        }
        d.records.push_back(std::move(r));
        if (kind == RecordKind::Frame) ++d.frames;
        if (kind == RecordKind::Frame || kind == RecordKind::Checkpoint ||
            kind == RecordKind::End) {
            // What comes after the last frame or seal belongs to no finished frame. For key,
            // frame, key and then a cut, `whole` is 2, and the second key is dropped by the resize
            // below.
            whole = d.records.size();
            wholeFrames = d.frames;
        }
        if (kind == RecordKind::End) sawEnd = true;
    }
    // Finished only with the stream's own end and checksum after the final state.
    d.complete = sawEnd && streamEnded;
    if (!started) return Refuse("it is cut short before its start");
    if (!d.complete) {
        // zlib closed the stream properly, so nothing was cut off; the end record is simply
        // absent, and Finish would have written one.
        if (streamEnded) return Refuse("it is damaged: it ends without its final state");
        d.records.resize(whole);
        d.frames = wholeFrames;
        // The end record can be present while the closing bytes of the zlib stream are not.
        if (sawEnd)
            d.cut = "it was cut short after its final state";
        else
            d.cut = cut.empty() ? fmt::format("it was cut short after frame {}", d.frames) : cut;
    }
    return load;
}

// ReadReplay copies what it keeps into its result, so the text read here is needed only until it
// returns.
ReplayLoad ReadReplayFile(const std::filesystem::path& file) {
    // Large enough for many hours of play.
    const FileText read = ReadWholeFile(file, std::size_t{256} << 20);
    if (!read.ok()) return Refuse(fmt::format("it cannot be read: {}", read.problem));
    const auto* p = reinterpret_cast<const std::uint8_t*>(read.text.data());
    return ReadReplay({p, read.text.size()});
}

}  // namespace gw::play
