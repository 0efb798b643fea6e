#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NavBoxes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshWalkable.h"
#include "engine/navigation/NavTileStore.h"
#include "engine/navigation/NavigationWorld.h"
#include "fuzz/WalkableMeshInvariants.h"

using namespace gw;
using gw::test::Box;

namespace {

// Two rooms over many tiles, a wall between them with a doorway, a door panel in it, a raised
// step and a ramp, so that tiles differ in what they hold.
struct Level {
    // The scene builder captures this and fills in door when the scene loads, so a Level has to
    // stay where it was constructed.
    Engine engine;
    GameObject* door = nullptr;

    explicit Level(std::shared_ptr<NavTileStore> store = nullptr,
                   TileStoreUse use = TileStoreUse::Take) {
        // Set before the scene loads, so the very first mesh build already goes through the store.
        if (store) nav().SetTileStore(std::move(store), use);
        engine.scenes().Register("S", 0, [this](Scene& s) {
            Box(s, "West", {-10, -0.05f, 0}, {20, 0.1f, 20});
            Box(s, "East", {10, -0.05f, 0}, {20, 0.1f, 20});
            // The south wall spans z -10 to 1 and the north wall 3 to 10, which leaves a doorway
            // from 1 to 3. The door, 2 long and centred at z 2, fills it exactly.
            Box(s, "WallSouth", {0.5f, 1, -4.5f}, {1, 2, 11}, false);
            Box(s, "WallNorth", {0.5f, 1, 6.5f}, {1, 2, 7}, false);
            Box(s, "Step", {-6, 0.15f, -6}, {3, 0.3f, 3});
            GameObject& ramp = Box(s, "Ramp", {6, 0.5f, -6}, {2, 0.2f, 6});
            // Over its length of 6 the tilt of 12 degrees lifts one end about 6 * sin 12 = 1.25
            // above the other.
            ramp.transform().SetRotation(glm::angleAxis(glm::radians(12.0f), Vec3{1, 0, 0}));
            Box(s, "Crate", {-4, 0.5f, 5}, {1, 1, 1}, false);
            door = &Box(s, "Door", {0.5f, 1, 2}, {1, 2, 2}, false);
        });
        engine.scenes().LoadNow("S");
        // Builds the mesh now, so that a test can query it without a first frame.
        nav().EnsureUpToDate();
    }
    NavigationWorld& nav() { return engine.ModuleOrCreate<NavigationWorld>(); }
    // The door slides aside in front of the north wall, or back into the doorway (the same
    // boxes either way, one of them elsewhere); the frame's end rebuilds its tiles.
    void OpenDoor(bool open) {
        // At z 4 the panel covers 3 to 5, beside the north wall's own span, and the doorway is
        // free.
        door->transform().SetPosition({0.5f, 1, open ? 4.0f : 2.0f});
        engine.Tick(0.02f);
    }
};

// Everything a tile of the mesh holds apart from its links to other polygons: the header's
// counts and bounds, vertices, polygons (their neighbours and flags), the detail mesh, the tree.
std::vector<std::string> MeshContents(NavigationWorld& nav) {
    std::vector<std::string> out;
    const dtNavMeshQuery* q = nav.query();
    if (!q) return out;
    const dtNavMesh* meshPtr = q->getAttachedNavMesh();
    if (!meshPtr) return out;
    const dtNavMesh& mesh = *meshPtr;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* t = mesh.getTile(i);
        // Slots without a header hold no tile; getMaxTiles is the capacity of the mesh, not the
        // number of tiles in use.
        if (!t || !t->header) continue;
        const dtMeshHeader& h = *t->header;
        std::string s = std::to_string(h.x) + "," + std::to_string(h.y) + ":";
        const auto put = [&s](const void* p, size_t n) {
            s.append(static_cast<const char*>(p), n);
        };
        // Copies five neighbouring ints of the header in one go: the counts of polygons, vertices,
        // links, detail meshes and detail vertices. It relies on their order in dtMeshHeader.
        put(&h.polyCount, sizeof(int) * 5);
        put(h.bmin, sizeof h.bmin);
        put(h.bmax, sizeof h.bmax);
        put(t->verts, sizeof(float) * 3 * static_cast<size_t>(h.vertCount));
        for (int p = 0; p < h.polyCount; ++p) {
            // The polygon is copied field by field to leave out firstLink, which Detour sets when
            // a tile is joined to the mesh and which says nothing about the tile's own data.
            const dtPoly& poly = t->polys[p];
            put(poly.verts, sizeof poly.verts);
            put(poly.neis, sizeof poly.neis);
            put(&poly.flags, sizeof poly.flags);
            // Two bytes: the vertex count and the packed area and type that follow it in dtPoly.
            put(&poly.vertCount, 2);
        }
        put(t->detailMeshes, sizeof(dtPolyDetail) * static_cast<size_t>(h.detailMeshCount));
        put(t->detailVerts, sizeof(float) * 3 * static_cast<size_t>(h.detailVertCount));
        // Four bytes per detail triangle: three vertex indices and the edge flags.
        put(t->detailTris, 4 * static_cast<size_t>(h.detailTriCount));
        put(t->bvTree, sizeof(dtBVNode) * static_cast<size_t>(h.bvNodeCount));
        out.push_back(std::move(s));
    }
    // Tiles may sit in different slots depending on the order they were added, so sorting is
    // needed before two meshes can be compared.
    std::sort(out.begin(), out.end());
    return out;
}

// Paths across the level: through the doorway, up the step and the ramp, round the crate.
std::vector<NavMeshPath> Paths(NavigationWorld& nav) {
    // Not all ends lie on the floor. The floors stop at z 10 and -10, so the trip from z 18 starts
    // beyond them, and the last one begins and ends inside the walls. Such ends must be answered
    // alike too.
    const std::pair<Vec3, Vec3> trips[] = {
        {{-6, 0, 2}, {6, 0, 2}},      {{-15, 0, -8}, {15, 0, 8}},    {{-2, 0, -2}, {-6, 0.3f, -6}},
        {{3, 0, -2}, {6, 1.2f, -7}},  {{-6, 0, 5}, {-2, 0, 5}},      {{-18, 0, 18}, {18, 0, -18}},
        {{-6, 0.3f, -6}, {6, 1, -6}}, {{0.5f, 0, 9}, {0.5f, 0, -9}},
    };
    std::vector<NavMeshPath> out;
    for (const auto& [from, to] : trips) out.push_back(nav.CalculatePath(from, to));
    return out;
}

void ExpectSamePaths(const std::vector<NavMeshPath>& a, const std::vector<NavMeshPath>& b) {
    // An ASSERT in a helper leaves the helper only, and the calling test goes on. Here it keeps
    // the indexing below within both vectors.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].status, b[i].status);
        ASSERT_EQ(a[i].corners.size(), b[i].corners.size());
        for (size_t k = 0; k < a[i].corners.size(); ++k)
            EXPECT_EQ(a[i].corners[k], b[i].corners[k]);
    }
}

size_t WarningsAbout(const LogCapture& log, std::string_view text) {
    size_t n = 0;
    // Each line adds 0 or 1, so a line that holds the text twice still counts once.
    for (const std::string& l : log.Lines()) n += l.find(text) != std::string::npos;
    return n;
}

void SetHeader(std::vector<unsigned char>& d, const std::function<void(dtMeshHeader&)>& change) {
    dtMeshHeader h;
    std::memcpy(&h, d.data(), sizeof h);
    change(h);
    std::memcpy(d.data(), &h, sizeof h);
}

// Tile data with `links` links, their bytes added or taken out where Detour puts them (after
// the polygons), so that every size agrees.
std::vector<unsigned char> WithLinks(const std::vector<unsigned char>& d, int links) {
    dtMeshHeader h;
    std::memcpy(&h, d.data(), sizeof h);
    const auto align4 = [](size_t n) { return (n + 3) & ~size_t{3}; };
    const size_t at = align4(sizeof(dtMeshHeader)) +
                      align4(sizeof(float) * 3 * static_cast<size_t>(h.vertCount)) +
                      align4(sizeof(dtPoly) * static_cast<size_t>(h.polyCount));
    const size_t had = align4(sizeof(dtLink) * static_cast<size_t>(h.maxLinkCount));
    std::vector<unsigned char> out(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(at));
    out.resize(at + align4(sizeof(dtLink) * static_cast<size_t>(links)));
    out.insert(out.end(), d.begin() + static_cast<std::ptrdiff_t>(at + had), d.end());
    SetHeader(out, [links](dtMeshHeader& hh) { hh.maxLinkCount = links; });
    return out;
}

// A store baked from the level with its door shut and open.
std::shared_ptr<NavTileStore> Bake() {
    auto store = std::make_shared<NavTileStore>();
    // Constructing the level already records the shut state. The caller's shared pointer keeps the
    // store alive after this level and its engine are gone.
    Level level(store, TileStoreUse::Record);
    level.OpenDoor(true);
    level.OpenDoor(false);
    return store;
}

}  // namespace

TEST(NavTileStoreTest, AMeshFromTheStoreIsTheBuiltMeshAndAnswersPathsAlike) {
    Level built;
    const std::vector<std::string> shut = MeshContents(built.nav());
    const std::vector<NavMeshPath> shutPaths = Paths(built.nav());
    built.OpenDoor(true);
    const std::vector<std::string> open = MeshContents(built.nav());
    const std::vector<NavMeshPath> openPaths = Paths(built.nav());
    ASSERT_GT(shut.size(), 4u);  // a mesh of several tiles
    // If opening the door left the mesh unchanged, the comparisons with the open state below would
    // prove nothing.
    ASSERT_NE(shut, open);
    EXPECT_EQ(built.nav().tilesFromStore(), 0);

    const std::shared_ptr<NavTileStore> baked = Bake();
    ASSERT_GT(baked->size(), shut.size());  // the door's tiles twice over, the empty ones too
    // Straight from the bake, and from its file read back.
    auto reread = std::shared_ptr<NavTileStore>(
        NavTileStore::Parse(baked->Serialize(), NavMeshBuildSettings{}, "test"));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->size(), baked->size());
    for (const auto& store : {baked, reread}) {
        Level loaded(store);
        EXPECT_EQ(loaded.nav().tilesBuilt(), 0);
        EXPECT_GT(loaded.nav().tilesFromStore(), 0);
        EXPECT_EQ(MeshContents(loaded.nav()), shut);
        ExpectSamePaths(Paths(loaded.nav()), shutPaths);
        loaded.OpenDoor(true);
        // Still zero after the move, because the bake recorded the tiles of both door positions.
        EXPECT_EQ(loaded.nav().tilesBuilt(), 0);
        EXPECT_EQ(MeshContents(loaded.nav()), open);
        ExpectSamePaths(Paths(loaded.nav()), openPaths);
    }
    // Asked of the reread store alone: the baked one was also used for recording, so its counters
    // are not limited to this loop.
    EXPECT_EQ(reread->misses(), 0);
    EXPECT_GT(reread->hits(), 0);
}

TEST(NavTileStoreTest, ABoxTheStoreHasNotSeenIsBuiltAndTheRestStillComesFromIt) {
    const std::shared_ptr<NavTileStore> baked = Bake();
    Level loaded(baked);
    Level built;
    // The storeless level gets the same shift and serves as the reference for the mixed mesh.
    for (Level* l : {&loaded, &built}) {
        // A hair off where it was baked: the door's tiles no longer match their keys.
        l->door->transform().Translate({0, 0, 1e-4f});
        l->engine.Tick(0.02f);  // moves are seen at the end of a frame
    }
    EXPECT_GT(loaded.nav().tilesBuilt(), 0);
    // With a complete store the load builds nothing, so the tiles built so far all belong to the
    // rebuild after the shift and cannot outnumber it.
    EXPECT_LE(loaded.nav().tilesBuilt(), loaded.nav().lastBuildTileCount());
    EXPECT_EQ(MeshContents(loaded.nav()), MeshContents(built.nav()));
    ExpectSamePaths(Paths(loaded.nav()), Paths(built.nav()));
}

TEST(NavTileStoreTest, ACheckBuildsEveryTileAndCountsTheStoredOnesThatDiffer) {
    const std::shared_ptr<NavTileStore> baked = Bake();
    // The same tiles with their first vertex a little off, as a build changed since the bake
    // would leave them.
    auto tampered = std::make_shared<NavTileStore>();
    baked->ForEach([&](std::string_view key, const NavTileStore::Tile& tile) {
        std::vector<unsigned char> data = tile.data;
        // The vertices follow the header, so this is the second byte of the first x. On a
        // little-endian machine bit 0x10 there is a low mantissa bit, worth at most about 1/2048
        // of the value: the tile stays well-formed but its bytes differ.
        if (!data.empty()) data[sizeof(dtMeshHeader) + 1] ^= 0x10;  // within its x
        tampered->Add(key, data, tile.polygons);
    });
    // Also shows that Add accepted the altered tiles; a refused one would make the store smaller
    // and spoil the counts below.
    ASSERT_EQ(tampered->size(), baked->size());

    Level built;
    for (const auto& store : {baked, tampered}) {
        LogCapture log;
        // The baked store may carry misses from its recording, so the check compares with the
        // count beforehand.
        const long misses = store->misses();
        Level checked(store, TileStoreUse::Check);
        // Check mode does both for each tile, building it and looking it up, so the two counts
        // agree.
        EXPECT_EQ(checked.nav().tilesBuilt(), checked.nav().tilesFromStore());
        EXPECT_EQ(store->misses(), misses);
        // The build's tiles are the ones used.
        const std::vector<std::string> mesh = MeshContents(checked.nav());
        EXPECT_EQ(mesh, MeshContents(built.nav()));
        ExpectSamePaths(Paths(checked.nav()), Paths(built.nav()));
        // Every tile with polygons differs in the tampered store, none in the baked one.
        const long stale = store == tampered ? static_cast<long>(mesh.size()) : 0;
        // MeshContents lists tiles that have polygons, which are the ones altered above; empty
        // tiles had no byte to flip and still match.
        EXPECT_EQ(store->stale(), stale);
        EXPECT_EQ(WarningsAbout(log, "differs from its build"), static_cast<size_t>(stale));
    }
}

TEST(NavTileStoreTest, TilesOfOtherSettingsAreNeverTaken) {
    const std::shared_ptr<NavTileStore> baked = Bake();
    Engine engine;
    NavigationWorld& nav = engine.ModuleOrCreate<NavigationWorld>();
    nav.SetTileStore(baked);
    NavMeshBuildSettings wider;
    wider.agentRadius = 0.6f;
    // Set before the scene loads, so no tile is ever asked for with the default radius.
    nav.SetBuildSettings(wider);
    engine.scenes().Register("S", 0, [](Scene& s) {
        // The same box as the level's west floor. Tiles that hold nothing else match the bake in
        // geometry, so the agent radius is what must keep them apart.
        Box(s, "Floor", {-10, -0.05f, 0}, {20, 0.1f, 20});
    });
    engine.scenes().LoadNow("S");
    nav.EnsureUpToDate();
    EXPECT_TRUE(nav.hasMesh());
    EXPECT_EQ(nav.tilesFromStore(), 0);
    EXPECT_GT(nav.tilesBuilt(), 0);
}

TEST(NavTileStoreTest, RefusesAFileOfAnotherKindWithOneWarning) {
    const std::string good = Bake()->Serialize();
    ASSERT_TRUE(NavTileStore::Parse(good, NavMeshBuildSettings{}, "good"));
    // The header: magic (8), version (4), settings (40), count (4), sizes (8 + 8).
    constexpr size_t kHeader = 8 + 4 + 40 + 4 + 16;
    // The header takes 72 bytes. The further 100 make sure that the cuts and the damaged byte
    // halfway through the rest fall among the tiles.
    ASSERT_GT(good.size(), kHeader + 100);

    auto with = [&good](size_t at, char value) {
        std::string s = good;
        s[at] = value;
        return s;
    };
    std::string garbage(good.size(), '\0');
    // A fixed pattern, so a failure can be repeated: index 0 gives 0 and index 1 gives 7919 >> 3 =
    // 989, stored as its low byte 0xDD. The length equals that of a good file.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919) >> 3);
    std::string tail = good;
    tail += "x";
    NavMeshBuildSettings otherSettings;
    otherSettings.cellHeight = 0.2f;

    struct Case {
        const char* what;
        std::string bytes;
        NavMeshBuildSettings settings;
    };
    // Each entry breaks one thing. Byte 8 begins the version and byte 52 the tile count, which is
    // raised by one without adding a tile. The damaged byte is inverted, so it is sure to change
    // whatever it held, and the last entry pairs good bytes with settings they were not baked for.
    const Case cases[] = {
        {"empty", "", {}},
        {"magic only", good.substr(0, 8), {}},
        {"cut in the header", good.substr(0, kHeader - 3), {}},
        {"header only", good.substr(0, kHeader), {}},
        {"cut in the tiles", good.substr(0, kHeader + (good.size() - kHeader) / 2), {}},
        {"one byte short", good.substr(0, good.size() - 1), {}},
        {"a byte after the end", tail, {}},
        {"garbage", garbage, {}},
        {"another magic", with(0, 'X'), {}},
        {"another version", with(8, 99), {}},
        {"a damaged tile",
         with(kHeader + (good.size() - kHeader) / 2,
              static_cast<char>(~good[kHeader + (good.size() - kHeader) / 2])),
         {}},
        {"more tiles than it has", with(8 + 4 + 40, static_cast<char>(good[8 + 4 + 40] + 1)), {}},
        {"other settings", good, otherSettings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_FALSE(NavTileStore::Parse(c.bytes, c.settings, "tiles.bin"));
        EXPECT_EQ(WarningsAbout(log, "tiles.bin refused"), 1u);
        // Together with the line before, this demands a single log line naming the source, with no
        // second complaint from a later stage.
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

long PeakMemoryKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

TEST(NavTileStoreTest, RefusesCraftedFilesWithOneWarning) {
    // A real tile of the level, as made, and its key, in a file of its own.
    std::string key;
    NavTileStore::Tile tile;
    Bake()->ForEach([&](std::string_view k, const NavTileStore::Tile& t) {
        if (key.empty() && t.polygons > 1) {
            key = k;
            tile = t;
        }
    });
    ASSERT_FALSE(key.empty());
    const auto entryOf = [&key, &tile](const std::vector<unsigned char>& d) {
        return fuzz::TileEntry(key, tile.polygons, std::string(d.begin(), d.end()));
    };
    const std::string entry = entryOf(tile.data);
    {
        LogCapture log;  // the frame is whole: as it is, the file is taken
        ASSERT_TRUE(NavTileStore::Parse(fuzz::TileFile(entry, 1), NavMeshBuildSettings{}, "good"));
        EXPECT_TRUE(log.Lines().empty());
    }

    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        // Every size agrees with the counts; Detour would crash on taking the tile.
        {"a tile with no links, their bytes taken out",
         fuzz::TileFile(entryOf(WithLinks(tile.data, 0)), 1)},
        {"a tile with fewer links than edges", fuzz::TileFile(entryOf(WithLinks(tile.data, 1)), 1)},
        // A few bytes that say they inflate to gigabytes.
        {"8 GiB claimed", fuzz::TileFile(entry, 1, std::uint64_t{8} << 30)},
        {"1 GiB claimed", fuzz::TileFile(entry, 1, std::uint64_t{1} << 30)},
        {"64 GiB claimed by 80 bytes", fuzz::TileFile("", 0, std::uint64_t{64} << 30)},
        {"more than any levels take, truly deflated",
         fuzz::TileFile(std::string((std::size_t{64} << 20) + 12, '\0'), 1)},
        {"a byte less claimed than there is", fuzz::TileFile(entry, 1, entry.size() - 1)},
        {"a byte more claimed than there is", fuzz::TileFile(entry, 1, entry.size() + 1)},
        {"more tiles than its size holds", fuzz::TileFile(entry, 0xffffffffu)},
        {"a tile fewer than there are", fuzz::TileFile(entry + entry, 1)},
        {"a key past the end", fuzz::TileFile(entry.substr(0, 40), 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const long before = PeakMemoryKb();
        LogCapture log;
        EXPECT_FALSE(NavTileStore::Parse(c.bytes, NavMeshBuildSettings{}, "crafted.bin"));
        EXPECT_EQ(WarningsAbout(log, "crafted.bin refused"), 1u);
        EXPECT_EQ(log.Lines().size(), 1u);
        // No more memory than the file's bytes could make (the largest here is 64 MiB).
        EXPECT_LT(PeakMemoryKb() - before, 16 * 1024);
    }
}

TEST(NavTileStoreTest, ATruncatedFileOnDiskLeavesTheGameBuilding) {
    // The name mixes the test seed with the address of a local variable, so that separate runs are
    // unlikely to meet in one directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("gw-navtiles-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         std::to_string(reinterpret_cast<std::uintptr_t>(&dir)));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "navmesh" / "tiles.bin";
    // The navmesh folder has not been created here, so Save has to make it.
    ASSERT_TRUE(Bake()->Save(file));
    ASSERT_TRUE(NavTileStore::Load(file, NavMeshBuildSettings{}));
    // The header stays whole and still promises the full size, so the loss has to be noticed from
    // the length or the tiles.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 10);
    {
        LogCapture log;
        EXPECT_FALSE(NavTileStore::Load(file, NavMeshBuildSettings{}));
        EXPECT_EQ(WarningsAbout(log, "refused"), 1u);
    }
    {
        LogCapture log;  // no file at all: said quietly, nothing refused
        EXPECT_FALSE(NavTileStore::Load(dir / "none.bin", NavMeshBuildSettings{}));
        EXPECT_EQ(WarningsAbout(log, "refused"), 0u);
    }
    // Without the store the level is built as always.
    Level level(nullptr);
    EXPECT_TRUE(level.nav().hasMesh());
    EXPECT_GT(level.nav().tilesBuilt(), 0);
    std::filesystem::remove_all(dir);
}

TEST(NavTileStoreTest, KeepsOnlyWellFormedTileData) {
    // A real tile to spoil (the mesh's links in it are no part of what is checked).
    Level level;
    const dtNavMeshQuery* query = level.nav().query();
    ASSERT_NE(query, nullptr);
    const dtNavMesh* meshPtr = query->getAttachedNavMesh();
    ASSERT_NE(meshPtr, nullptr);
    const dtNavMesh& mesh = *meshPtr;
    const dtMeshTile* tile = nullptr;
    for (int i = 0; i < mesh.getMaxTiles() && !tile; ++i)
        if (mesh.getTile(i)->header && mesh.getTile(i)->header->polyCount > 1)
            tile = mesh.getTile(i);
    ASSERT_TRUE(tile);
    const auto* base = tile->data;
    const std::vector<unsigned char> data(base, base + tile->dataSize);
    const int polys = tile->header->polyCount;
    ASSERT_TRUE(NavTileStore::WellFormed(data, polys));

    const auto offset = [base](const void* p) {
        return static_cast<size_t>(static_cast<const unsigned char*>(p) - base);
    };
    const size_t polysAt = offset(tile->polys);
    const size_t detailAt = offset(tile->detailMeshes);
    const size_t vertsAt = offset(tile->verts);
    const size_t trisAt = offset(tile->detailTris);
    const dtPolyDetail firstDetail = tile->detailMeshes[0];
    struct Case {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> spoil;
        int polys;
    };
    const Case cases[] = {
        {"another polygon count", [](auto&) {}, polys + 1},
        {"no polygons said", [](auto&) {}, 0},
        {"cut short", [](auto& d) { d.resize(d.size() - 4); }, polys},
        {"too short for a header", [](auto& d) { d.resize(16); }, polys},
        {"not Detour's", [](auto& d) { d[0] ^= 0xff; }, polys},
        {"a vertex past the end",
         [&](auto& d) {
             const unsigned short bad = 0xfff0;
             std::memcpy(&d[polysAt + offsetof(dtPoly, verts)], &bad, sizeof bad);
         },
         polys},
        {"a neighbour past the end",
         [&](auto& d) {
             const unsigned short bad = 0x7000;
             std::memcpy(&d[polysAt + offsetof(dtPoly, neis)], &bad, sizeof bad);
         },
         polys},
        {"a detail mesh past the end",
         [&](auto& d) {
             const unsigned int bad = 1u << 30;
             std::memcpy(&d[detailAt + offsetof(dtPolyDetail, vertBase)], &bad, sizeof bad);
         },
         polys},
        {"more vertices than the data holds",
         [&](auto& d) {
             dtMeshHeader h;
             std::memcpy(&h, d.data(), sizeof h);
             h.vertCount += 1;
             std::memcpy(d.data(), &h, sizeof h);
         },
         polys},
        // Detour builds the links' free list from the last link down: with none, it writes
        // before the links and then runs through the detail mesh as if it were links.
        {"no links, their bytes taken out", [&](auto& d) { d = WithLinks(d, 0); }, polys},
        {"fewer links than edges", [&](auto& d) { d = WithLinks(d, 1); }, polys},
        {"links said negative",
         [&](auto& d) { SetHeader(d, [](dtMeshHeader& h) { h.maxLinkCount = -1; }); }, polys},
        {"another layer", [&](auto& d) { SetHeader(d, [](dtMeshHeader& h) { h.layer = 1; }); },
         polys},
        {"bounds not a number",
         [&](auto& d) { SetHeader(d, [](dtMeshHeader& h) { h.bmax[1] = std::nanf(""); }); }, polys},
        {"bounds inside out",
         [&](auto& d) { SetHeader(d, [](dtMeshHeader& h) { std::swap(h.bmin[0], h.bmax[0]); }); },
         polys},
        // Found by the fuzzer: Detour's nearest point on a polygon seen from off it reads
        // through a null pointer when no detail edge is a boundary edge, or none is at a finite
        // distance.
        {"a polygon's detail mesh without triangles",
         [&](auto& d) {
             const unsigned char none = 0;
             std::memcpy(&d[detailAt + offsetof(dtPolyDetail, triCount)], &none, 1);
         },
         polys},
        {"a polygon's detail triangles with no boundary edge",
         [&](auto& d) {
             for (unsigned t = 0; t < firstDetail.triCount; ++t)
                 d[trisAt + 4 * (firstDetail.triBase + t) + 3] = 0;
         },
         polys},
        {"a vertex not a number",
         [&](auto& d) {
             const float nan = std::nanf("");
             std::memcpy(&d[vertsAt + sizeof(float)], &nan, sizeof nan);
         },
         polys},
        {"a vertex far outside the bounds",
         [&](auto& d) {
             const float far = 1e30f;
             std::memcpy(&d[vertsAt], &far, sizeof far);
         },
         polys},
        {"bounds far out",
         [&](auto& d) { SetHeader(d, [](dtMeshHeader& h) { h.bmin[2] = -1e20f; }); }, polys},
        {"a tree that overflows its 16-bit cells",
         [&](auto& d) { SetHeader(d, [](dtMeshHeader& h) { h.bvQuantFactor = 1e30f; }); }, polys},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> spoilt = data;
        c.spoil(spoilt);
        EXPECT_FALSE(NavTileStore::WellFormed(spoilt, c.polys));
        NavTileStore store;
        LogCapture log;
        store.Add("key", spoilt, c.polys);
        EXPECT_EQ(store.size(), 0u);
        EXPECT_EQ(WarningsAbout(log, "not well-formed"), 1u);
    }
    // An empty tile is a result too (the inputs made no polygons).
    NavTileStore store;
    store.Add("empty", {}, 0);
    ASSERT_NE(store.Find("empty"), nullptr);
    EXPECT_TRUE(store.Find("empty")->data.empty());
    // Keys are compared whole: a prefix or a longer key is another key.
    store.Add("key", data, polys);
    EXPECT_EQ(store.Find("ke"), nullptr);
    EXPECT_EQ(store.Find("key2"), nullptr);
    EXPECT_NE(store.Find("key"), nullptr);
}
