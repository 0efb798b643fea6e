#pragma once
// What must hold for any bytes read as the baked walkable-mesh file (assets/navmesh/tiles.bin, or
// the file `--walkable-mesh` names), checked by its fuzzer and by the corpus replay test alike:
// the file is refused as a whole with one warning, or every tile it gave joins a Detour mesh and
// answers queries, and the store written out again reads back to the same tiles.
//
// The file's own layout is spelled out here too (`TileFile`), so that the fuzzer and the tests
// can make files whose entries are damaged but whose frame is whole.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/navigation/NavTileStore.h"
#include "engine/navigation/NavigationWorld.h"

namespace gw::fuzz {

// The file: "GWNAVTIL", the format version, the build settings, the number of entries, the
// entries' size, the deflated size, then the deflated entries. `bodySize` given claims another
// size than the entries have.
inline std::string TileFile(std::string_view body, std::uint32_t count,
                            std::uint64_t bodySize = ~std::uint64_t{0},
                            const NavMeshBuildSettings& settings = {}) {
    const auto put = [](std::string& out, auto v) {
        char b[sizeof v];
        std::memcpy(b, &v, sizeof v);
        out.append(b, sizeof v);
    };
    uLongf packedSize = compressBound(static_cast<uLong>(body.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef*>(body.data()), static_cast<uLong>(body.size()),
              Z_BEST_SPEED);
    packed.resize(packedSize);
    std::string out = "GWNAVTIL";
    put(out, std::uint32_t{1});
    NavTileStore::AppendSettings(out, settings);
    put(out, count);
    put(out, bodySize == ~std::uint64_t{0} ? std::uint64_t{body.size()} : bodySize);
    put(out, std::uint64_t{packed.size()});
    return out + packed;
}

// One entry of the file's body.
inline std::string TileEntry(std::string_view key, std::int32_t polygons, std::string_view data) {
    std::string out;
    const auto put = [&out](auto v) {
        char b[sizeof v];
        std::memcpy(b, &v, sizeof v);
        out.append(b, sizeof v);
    };
    put(static_cast<std::uint32_t>(key.size()));
    out += key;
    put(polygons);
    put(static_cast<std::uint32_t>(data.size()));
    out += data;
    return out;
}

// How many whole entries `body` begins with.
inline std::uint32_t WholeEntries(std::string_view body) {
    std::uint32_t n = 0;
    for (;;) {
        std::uint32_t keySize = 0, dataSize = 0;
        if (body.size() < 4) return n;
        std::memcpy(&keySize, body.data(), 4);
        if (body.size() - 4 < keySize || body.size() - 4 - keySize < 8) return n;
        std::memcpy(&dataSize, body.data() + 4 + keySize + 4, 4);
        const size_t entry = size_t{12} + keySize;
        if (body.size() - entry < dataSize) return n;
        body.remove_prefix(entry + dataSize);
        ++n;
    }
}

// A tile from the store in a mesh of its own, as the game's mesh takes it, then asked what the
// game asks: the nearest polygon to points over it and a way across it.
inline bool TileAnswers(const NavTileStore::Tile& t) {
    if (t.data.empty()) return t.polygons == 0;
    dtMeshHeader h;
    std::memcpy(&h, t.data.data(), sizeof h);
    // A grid whose cell at the tile's place holds the tile's bounds (a place far out is joined
    // but not asked: the grid's origin would lose the precision to find it).
    const bool near = h.x > -(1 << 16) && h.x < (1 << 16) && h.y > -(1 << 16) && h.y < (1 << 16);
    const float width = std::max(h.bmax[0] - h.bmin[0], h.bmax[2] - h.bmin[2]) + 2;
    dtNavMeshParams params{};
    params.tileWidth = params.tileHeight = width;
    params.orig[0] = near ? h.bmin[0] - 1 - static_cast<float>(h.x) * width : 0;
    params.orig[2] = near ? h.bmin[2] - 1 - static_cast<float>(h.y) * width : 0;
    // (Four tiles: Detour's tile lookup table needs a quarter of them to be one at least.)
    params.maxTiles = 4;
    params.maxPolys = 1 << 20;
    const auto freeMesh = [](dtNavMesh* m) { dtFreeNavMesh(m); };
    const std::unique_ptr<dtNavMesh, decltype(freeMesh)> mesh(dtAllocNavMesh(), freeMesh);
    if (!mesh || dtStatusFailed(mesh->init(&params))) return false;
    auto* copy =
        static_cast<unsigned char*>(dtAlloc(static_cast<int>(t.data.size()), DT_ALLOC_PERM));
    if (!copy) return false;
    std::memcpy(copy, t.data.data(), t.data.size());
    if (dtStatusFailed(
            mesh->addTile(copy, static_cast<int>(t.data.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(copy);
        return false;
    }
    const auto freeQuery = [](dtNavMeshQuery* q) { dtFreeNavMeshQuery(q); };
    const std::unique_ptr<dtNavMeshQuery, decltype(freeQuery)> query(dtAllocNavMeshQuery(),
                                                                     freeQuery);
    if (!query || dtStatusFailed(query->init(mesh.get(), 256))) return false;
    if (!near || !std::isfinite(width) || width > 1e6f) return true;
    dtQueryFilter filter;
    const float half[3] = {(h.bmax[0] - h.bmin[0]) / 2 + 1, (h.bmax[1] - h.bmin[1]) / 2 + 1,
                           (h.bmax[2] - h.bmin[2]) / 2 + 1};
    const float low[3] = {h.bmin[0], h.bmin[1], h.bmin[2]};
    const float high[3] = {h.bmax[0], h.bmax[1], h.bmax[2]};
    dtPolyRef from = 0, to = 0;
    float a[3], b[3];
    query->findNearestPoly(low, half, &filter, &from, a);
    query->findNearestPoly(high, half, &filter, &to, b);
    if (from && to) {
        dtPolyRef path[64];
        int n = 0;
        query->findPath(from, to, a, b, &filter, path, &n, 64);
        float corners[3 * 16];
        int m = 0;
        if (n > 0) query->findStraightPath(a, b, path, n, corners, nullptr, nullptr, &m, 16);
        float height = 0;
        query->getPolyHeight(from, a, &height);
    }
    return true;
}

// Returns false when an invariant is broken.
inline bool WalkableMeshHoldsUp(std::string_view bytes) {
    LogCapture log;
    const std::unique_ptr<NavTileStore> store =
        NavTileStore::Parse(bytes, NavMeshBuildSettings{}, "fuzz-tiles.bin");
    if (!store) {
        // Refused with one warning that names the file.
        return log.Lines().size() == 1 &&
               log.Lines()[0].find("fuzz-tiles.bin refused") != std::string::npos;
    }
    if (!log.Lines().empty()) return false;
    bool good = true;
    store->ForEach([&good](std::string_view, const NavTileStore::Tile& t) {
        good = good && NavTileStore::WellFormed(t.data, t.polygons) && TileAnswers(t);
    });
    if (!good) return false;
    // Written out, it reads back to the same tiles.
    const std::unique_ptr<NavTileStore> again =
        NavTileStore::Parse(store->Serialize(), NavMeshBuildSettings{}, "fuzz-tiles-again.bin");
    if (!again || again->size() != store->size()) return false;
    store->ForEach([&](std::string_view key, const NavTileStore::Tile& t) {
        const NavTileStore::Tile* u = again->Find(key);
        good = good && u && u->polygons == t.polygons && u->data == t.data;
    });
    return good;
}

// The fuzzer's input: a first byte with its lowest bit clear is followed by the file as it is;
// with it set, by the file's entries, put in a file of their own (with as many entries as are
// whole), so that the fuzzer spends its time on the tiles rather than on deflate's checks.
inline bool WalkableMeshInputHoldsUp(std::string_view input) {
    if (input.empty()) return WalkableMeshHoldsUp(input);
    const bool entries = (input[0] & 1) != 0;
    input.remove_prefix(1);
    if (!entries) return WalkableMeshHoldsUp(input);
    return WalkableMeshHoldsUp(TileFile(input, WholeEntries(input)));
}

}  // namespace gw::fuzz
