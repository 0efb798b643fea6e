#include "engine/navigation/NavTileStore.h"

#include <DetourNavMesh.h>
#include <zlib.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <new>
#include <sstream>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/platform/AssetsDir.h"

namespace gw {
namespace {

static_assert(std::endian::native == std::endian::little,
              "the baked tile file is written in the machine's byte order, little-endian");

constexpr char kMagic[8] = {'G', 'W', 'N', 'A', 'V', 'T', 'I', 'L'};
// Raised whenever the layout of the file or of a key changes.
constexpr std::uint32_t kVersion = 1;
// A tile's data or key never comes near this; a bigger count is a damaged file.
constexpr std::uint32_t kMaxBlob = 64u << 20;
// Nor does the whole of the entries: the game's levels take about 230 KB.
constexpr std::uint64_t kMaxBody = 64u << 20;
// Deflate makes at most 1032 bytes for each byte of its stream (zlib's own figure), so a claim of
// more than that from the file's deflated bytes is a damaged size, however much memory there is.
constexpr std::uint64_t kMaxInflation = 1032;

template <class T>
void Put(std::string& out, T v) {
    char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    out.append(b, sizeof v);
}

// Reads fixed-size values and runs of bytes off the front of a buffer, failing (and staying
// failed) at the first read past its end.
class Reader {
  public:
    explicit Reader(std::string_view b) : rest_(b) {}
    template <class T>
    bool Get(T& v) {
        if (rest_.size() < sizeof v) return ok_ = false;
        std::memcpy(&v, rest_.data(), sizeof v);
        rest_.remove_prefix(sizeof v);
        return ok_;
    }
    bool Bytes(size_t n, std::string_view& v) {
        if (rest_.size() < n) return ok_ = false;
        v = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return ok_;
    }
    bool empty() const { return rest_.empty(); }
    std::string_view rest() const { return rest_; }

  private:
    std::string_view rest_;
    bool ok_ = true;
};

size_t Align4(size_t n) {
    return (n + 3) & ~size_t{3};
}

// Inflates a zlib stream that must make exactly `size` bytes, into `out`. The output grows with
// what the stream really makes, so a damaged size costs no memory beyond what the stream makes.
bool Inflate(std::string_view packed, std::uint64_t size, std::string& out) {
    if (packed.size() > std::numeric_limits<uInt>::max()) return false;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    const std::unique_ptr<z_stream, int (*)(z_stream*)> end(&z, inflateEnd);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    constexpr std::uint64_t kStep = 1u << 20;
    out.clear();
    int status = Z_OK;
    while (status == Z_OK) {
        const std::uint64_t made = z.total_out;
        // One byte past the size, to see a stream that makes more than it should. (A stream
        // that cannot go on, cut short, ends the loop with Z_BUF_ERROR.)
        const std::uint64_t want = std::min(size + 1 - made, kStep);
        if (want == 0) return false;
        out.resize(static_cast<size_t>(made + want));
        z.next_out = reinterpret_cast<Bytef*>(out.data() + made);
        z.avail_out = static_cast<uInt>(want);
        status = inflate(&z, Z_NO_FLUSH);
        out.resize(static_cast<size_t>(z.total_out));
    }
    return status == Z_STREAM_END && z.avail_in == 0 && z.total_out == size;
}

}  // namespace

void NavTileStore::AppendSettings(std::string& out, const NavMeshBuildSettings& s) {
    Put(out, s.agentRadius);
    Put(out, s.agentHeight);
    Put(out, s.agentMaxClimb);
    Put(out, s.agentMaxSlope);
    Put(out, s.cellSize);
    Put(out, s.cellHeight);
    Put(out, s.minRegionArea);
    Put(out, s.edgeMaxLength);
    Put(out, s.edgeMaxError);
    Put(out, static_cast<std::int32_t>(s.tileSize));
}

size_t NavTileStore::KeyHash::operator()(std::string_view k) const {
    constexpr size_t kEnds = 192;
    constexpr size_t kSamples = 64;
    if (k.size() <= 2 * kEnds + kSamples) return std::hash<std::string_view>{}(k);
    std::array<char, 2 * kEnds + kSamples + sizeof(size_t)> digest{};
    char* p = digest.data();
    const size_t n = k.size();
    std::memcpy(p, &n, sizeof n);
    p += sizeof n;
    std::memcpy(p, k.data(), kEnds);
    p += kEnds;
    std::memcpy(p, k.data() + n - kEnds, kEnds);
    p += kEnds;
    const size_t stride = (n - 2 * kEnds) / kSamples;
    for (size_t i = 0; i < kSamples; ++i) *p++ = k[kEnds + i * stride];
    return std::hash<std::string_view>{}(std::string_view(digest.data(), digest.size()));
}

const NavTileStore::Tile* NavTileStore::Find(std::string_view key) const {
    const auto it = tiles_.find(key);
    return it == tiles_.end() ? nullptr : &it->second;
}

const NavTileStore::Tile* NavTileStore::Lookup(std::string_view key) {
    const Tile* t = Find(key);
    ++(t ? hits_ : misses_);
    return t;
}

void NavTileStore::ForEach(
    const std::function<void(std::string_view key, const Tile& tile)>& fn) const {
    for (const auto& [key, tile] : tiles_) fn(key, tile);
}

void NavTileStore::Add(std::string_view key, std::span<const unsigned char> data, int polygons) {
    if (!WellFormed(data, polygons)) {
        Log::Warning("Baked walkable mesh: a tile of {} bytes is not well-formed; not kept",
                     data.size());
        return;
    }
    if (tiles_.find(key) != tiles_.end()) return;
    tiles_.emplace(std::string(key), Tile{{data.begin(), data.end()}, polygons});
}

bool NavTileStore::WellFormed(std::span<const unsigned char> data, int polygons) {
    if (data.empty()) return polygons == 0;
    if (data.size() < sizeof(dtMeshHeader) || polygons <= 0) return false;
    dtMeshHeader h;
    std::memcpy(&h, data.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    // Detour makes a free list of the links when it takes the tile, writing the last one's
    // link first: a tile needs at least one, or that write lands before the links and the list
    // runs through the data after them. The data's maker gives every polygon edge one at least.
    // A tile goes where its header says; the mesh's tiles are one layer, and a tile is taken out
    // of it (to be rebuilt) at layer 0.
    if (h.polyCount != polygons || h.vertCount < 0 || h.maxLinkCount < 1 ||
        h.detailMeshCount != h.polyCount || h.detailVertCount < 0 || h.detailTriCount < 0 ||
        h.bvNodeCount < 0 || h.offMeshConCount != 0 || h.vertCount > 0xffff || h.layer != 0)
        return false;
    // The bounds, and the tree's quantisation: a query's box is clamped to the bounds and turned
    // into 16-bit cells, which must fit. Bounds within a billion units (any level is far
    // smaller) keep every squared distance to a point in them finite (see `inside` below).
    constexpr float kFar = 1e9f;
    for (int k = 0; k < 3; ++k) {
        if (!(h.bmin[k] >= -kFar && h.bmax[k] <= kFar && h.bmin[k] <= h.bmax[k])) return false;
        if (h.bvNodeCount > 0 &&
            !(static_cast<double>(h.bvQuantFactor) * (static_cast<double>(h.bmax[k]) - h.bmin[k]) <
              65536.0))
            return false;
    }
    if (h.bvNodeCount > 0 && !(std::isfinite(h.bvQuantFactor) && h.bvQuantFactor > 0)) return false;
    // The same sections, in the same order, as the data's maker lays them out.
    const auto n = [](int c) { return static_cast<size_t>(c); };
    const size_t header = Align4(sizeof(dtMeshHeader));
    const size_t verts = Align4(sizeof(float) * 3 * n(h.vertCount));
    const size_t polys = Align4(sizeof(dtPoly) * n(h.polyCount));
    const size_t links = Align4(sizeof(dtLink) * n(h.maxLinkCount));
    const size_t details = Align4(sizeof(dtPolyDetail) * n(h.detailMeshCount));
    const size_t detailVerts = Align4(sizeof(float) * 3 * n(h.detailVertCount));
    const size_t detailTris = Align4(4 * n(h.detailTriCount));
    const size_t bv = Align4(sizeof(dtBVNode) * n(h.bvNodeCount));
    if (header + verts + polys + links + details + detailVerts + detailTris + bv != data.size())
        return false;
    const unsigned char* p = data.data() + header + verts;
    size_t edges = 0;
    for (int i = 0; i < h.polyCount; ++i) {
        dtPoly poly;
        std::memcpy(&poly, p + sizeof(dtPoly) * n(i), sizeof poly);
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON ||
            poly.getType() != DT_POLYTYPE_GROUND)
            return false;
        edges += poly.vertCount;
        for (int k = 0; k < poly.vertCount; ++k) {
            if (poly.verts[k] >= h.vertCount) return false;
            const unsigned short nei = poly.neis[k];
            if (nei != 0 && !(nei & DT_EXT_LINK) && nei > h.polyCount) return false;
        }
    }
    if (edges > n(h.maxLinkCount)) return false;
    const unsigned char* d = p + polys + links;
    const unsigned char* tris = d + details + detailVerts;
    for (int i = 0; i < h.detailMeshCount; ++i) {
        dtPolyDetail pd;
        std::memcpy(&pd, d + sizeof(dtPolyDetail) * n(i), sizeof pd);
        dtPoly poly;
        std::memcpy(&poly, p + sizeof(dtPoly) * n(i), sizeof poly);
        if (size_t{pd.vertBase} + pd.vertCount > n(h.detailVertCount) ||
            size_t{pd.triBase} + pd.triCount > n(h.detailTriCount))
            return false;
        // The point of a polygon nearest to one off it is found on its detail triangles' edges
        // that are marked as the polygon's boundary: Detour reads through a null pointer when
        // there is none. Its builder gives every polygon triangles and such edges.
        bool boundary = false;
        for (unsigned t = 0; t < pd.triCount; ++t) {
            const unsigned char* tri = tris + 4 * (size_t{pd.triBase} + t);
            for (int k = 0; k < 3; ++k) {
                if (tri[k] >= poly.vertCount + pd.vertCount) return false;
                boundary =
                    boundary || (dtGetDetailTriEdgeFlags(tri[3], k) & DT_DETAIL_EDGE_BOUNDARY);
            }
        }
        if (!boundary) return false;
    }
    // Every point within the bounds (a little room for rounding): one that is not a number, or
    // so far out that a squared distance to it overflows, leaves Detour's nearest-edge search
    // with no edge, which it then reads through a null pointer.
    const auto inside = [&h](const unsigned char* at, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            float v[3];
            std::memcpy(v, at + sizeof v * i, sizeof v);
            for (int k = 0; k < 3; ++k) {
                const float room = 0.01f + 0.01f * (h.bmax[k] - h.bmin[k]);
                if (!(v[k] >= h.bmin[k] - room && v[k] <= h.bmax[k] + room)) return false;
            }
        }
        return true;
    };
    if (!inside(data.data() + header, n(h.vertCount)) || !inside(d + details, n(h.detailVertCount)))
        return false;
    const unsigned char* nodes = tris + detailTris;
    for (int i = 0; i < h.bvNodeCount; ++i) {
        dtBVNode node;
        std::memcpy(&node, nodes + sizeof(dtBVNode) * n(i), sizeof node);
        if (node.i >= h.polyCount || node.i < -h.bvNodeCount) return false;
    }
    return true;
}

std::string NavTileStore::Serialize() const {
    // Entries in key order, so that one bake of the same levels gives the same file.
    std::vector<const decltype(tiles_)::value_type*> sorted;
    sorted.reserve(tiles_.size());
    for (const auto& e : tiles_) sorted.push_back(&e);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
    std::string body;
    for (const auto* e : sorted) {
        Put(body, static_cast<std::uint32_t>(e->first.size()));
        body += e->first;
        Put(body, static_cast<std::int32_t>(e->second.polygons));
        Put(body, static_cast<std::uint32_t>(e->second.data.size()));
        body.append(reinterpret_cast<const char*>(e->second.data.data()), e->second.data.size());
    }
    uLongf packedSize = compressBound(static_cast<uLong>(body.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(body.data()), static_cast<uLong>(body.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return {};
    packed.resize(packedSize);

    std::string out(kMagic, sizeof kMagic);
    Put(out, kVersion);
    AppendSettings(out, settings_);
    Put(out, static_cast<std::uint32_t>(sorted.size()));
    Put(out, static_cast<std::uint64_t>(body.size()));
    Put(out, static_cast<std::uint64_t>(packed.size()));
    out += packed;
    return out;
}

std::unique_ptr<NavTileStore> NavTileStore::Parse(std::string_view bytes,
                                                  const NavMeshBuildSettings& settings,
                                                  const std::string& what) {
    const auto refuse = [&what](std::string_view why) {
        Log::Warning("Baked walkable mesh {} refused ({}); tiles are built as the game goes", what,
                     why);
        return nullptr;
    };
    Reader r(bytes);
    std::string_view magic;
    if (!r.Bytes(sizeof kMagic, magic) || magic != std::string_view(kMagic, sizeof kMagic))
        return refuse("not a baked walkable-mesh file");
    std::uint32_t version = 0;
    if (!r.Get(version)) return refuse("truncated");
    if (version != kVersion)
        return refuse(fmt::format("format version {}, the game reads {}", version, kVersion));
    std::string expected;
    AppendSettings(expected, settings);
    std::string_view have;
    if (!r.Bytes(expected.size(), have)) return refuse("truncated");
    if (have != expected) return refuse("made with other build settings");
    std::uint32_t count = 0;
    std::uint64_t bodySize = 0, packedSize = 0;
    if (!r.Get(count) || !r.Get(bodySize) || !r.Get(packedSize)) return refuse("truncated");
    if (packedSize != r.rest().size()) return refuse("truncated or with bytes after the end");
    // Every entry takes at least its three counts; the entries can be no more than the deflated
    // bytes make nor than any levels take.
    if (bodySize / 12 < count) return refuse("damaged: more tiles than its size holds");
    if (bodySize > kMaxBody || bodySize > kMaxInflation * packedSize)
        return refuse(
            fmt::format("damaged: {} bytes of tiles said, from {} bytes", bodySize, packedSize));
    // A file that passed every check may still ask for more memory than there is: refused too.
    try {
        std::string body;
        if (!Inflate(r.rest(), bodySize, body)) return refuse("damaged");
        auto store = std::make_unique<NavTileStore>(settings);
        Reader b(body);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t keySize = 0, dataSize = 0;
            std::int32_t polys = 0;
            std::string_view key, data;
            if (!b.Get(keySize) || keySize > kMaxBlob || !b.Bytes(keySize, key) || !b.Get(polys) ||
                !b.Get(dataSize) || dataSize > kMaxBlob || !b.Bytes(dataSize, data))
                return refuse("damaged");
            const std::span<const unsigned char> tile(
                reinterpret_cast<const unsigned char*>(data.data()), data.size());
            if (!WellFormed(tile, polys)) return refuse(fmt::format("tile {} damaged", i));
            Tile t{{tile.begin(), tile.end()}, polys};
            if (!store->tiles_.emplace(std::string(key), std::move(t)).second)
                return refuse("a tile given twice");
        }
        if (!b.empty()) return refuse("damaged");
        return store;
    } catch (const std::bad_alloc&) {
        return refuse(fmt::format("no memory for {} bytes of tiles", bodySize));
    }
}

bool NavTileStore::Save(const std::filesystem::path& file) const {
    const std::string bytes = Serialize();
    if (bytes.empty()) {
        Log::Error("Baked walkable mesh: the tiles could not be compressed");
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Written beside the file and moved over it, so a failed write never leaves half a file.
    const std::filesystem::path tmp = file.string() + ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            Log::Error("Baked walkable mesh: cannot write {}", tmp.string());
            return false;
        }
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        Log::Error("Baked walkable mesh: cannot write {}: {}", file.string(), ec.message());
        return false;
    }
    return true;
}

std::filesystem::path NavTileStore::DefaultFile() {
    return AssetsDir() / "navmesh" / "tiles.bin";
}

std::unique_ptr<NavTileStore> NavTileStore::Load(const std::filesystem::path& file,
                                                 const NavMeshBuildSettings& settings) {
    const auto start = std::chrono::steady_clock::now();
    const FileText read = ReadWholeFile(file);
    if (read.missing()) {
        Log::Info("Baked walkable mesh {} not found; tiles are built as the game goes",
                  file.string());
        return nullptr;
    }
    if (!read.ok()) {
        Log::Warning("Baked walkable mesh {} cannot be read ({}); tiles are built as the game goes",
                     file.string(), read.problem);
        return nullptr;
    }
    std::unique_ptr<NavTileStore> store = Parse(read.text, settings, file.string());
    if (store)
        Log::Info(
            "Baked walkable mesh {}: {} tiles, read in {:.1f} ms", file.string(), store->size(),
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    return store;
}

}  // namespace gw
