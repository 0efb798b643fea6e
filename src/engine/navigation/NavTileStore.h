#pragma once
// Walkable-mesh tiles made ahead of time. A tile of the walkable mesh is a pure function of its
// inputs (the build settings, the tile's place on the grid and every box that reaches it, in
// order); the store maps the exact bytes of those inputs to the Detour data that the build
// made from them. The game bakes the tiles of its levels into a file (`Save`), loads it once at
// start-up (`Load`), and `NavigationWorld` takes a tile from the store instead of building it
// whenever the inputs match byte for byte, which keeps mesh builds out of game frames.
//
// The file: a magic, a format version and the build settings it was made with, then the
// entries, deflated (zlib checks them on the way in). A file of another version or settings,
// truncated or damaged (a size it cannot hold, a tile Detour could not take safely), or one that
// needs more memory than there is, is refused as a whole with one warning; the game then builds
// its tiles as it would without a store.
//
// Lookups and additions come from the thread that runs the game (a store shared by engines on
// several threads needs a lock around it).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/navigation/NavigationWorld.h"

namespace gw {

class NavTileStore {
  public:
    // One tile's result: the Detour tile data, empty for a tile that came out with no polygons.
    struct Tile {
        std::vector<unsigned char> data;
        int polygons = 0;
    };

    explicit NavTileStore(const NavMeshBuildSettings& settings = {}) : settings_(settings) {}

    // The settings every tile of this store was built with.
    const NavMeshBuildSettings& settings() const { return settings_; }

    // The tile made from exactly these inputs, or null; counted as a hit or a miss.
    const Tile* Lookup(std::string_view key);
    // The same without counting.
    const Tile* Find(std::string_view key) const;
    // Keeps a tile built from `key` (a key already there keeps its tile). Data that is not a
    // well-formed Detour tile is refused, logged.
    void Add(std::string_view key, std::span<const unsigned char> data, int polygons);

    size_t size() const { return tiles_.size(); }
    // Every tile with its key, in no particular order.
    void ForEach(const std::function<void(std::string_view key, const Tile& tile)>& fn) const;
    long hits() const { return hits_; }
    long misses() const { return misses_; }
    // Tiles found that differ from what the build makes of their inputs now (see
    // TileStoreUse::Check).
    long stale() const { return stale_; }
    void NoteStale() { ++stale_; }

    // The file's bytes, and the store read back from them. Parse refuses (null, one warning
    // naming `what`) a file of another format version or other build settings than `settings`,
    // a truncated or damaged one.
    std::string Serialize() const;
    static std::unique_ptr<NavTileStore> Parse(std::string_view bytes,
                                               const NavMeshBuildSettings& settings,
                                               const std::string& what);
    bool Save(const std::filesystem::path& file) const;
    // A missing file is refused quietly (logged at Info): the game simply builds every tile.
    static std::unique_ptr<NavTileStore> Load(const std::filesystem::path& file,
                                              const NavMeshBuildSettings& settings);
    // Where the game's baked tiles are: navmesh/tiles.bin among the assets.
    static std::filesystem::path DefaultFile();

    // The settings' exact bits, as the file and every key begin with them.
    static void AppendSettings(std::string& out, const NavMeshBuildSettings& s);

    // Whether `data` is Detour tile data whose counts, indices and size agree, and whose links,
    // detail triangles and points are as Detour's builder makes them, so that the mesh can take
    // it and answer queries on it without reading outside it (docs/navigation.md lists each).
    static bool WellFormed(std::span<const unsigned char> data, int polygons);

  private:
    // Keys run to kilobytes (every corner of every box of a tile) and are compared whole on a
    // lookup anyway: the hash reads their length, their first and last bytes (the settings, the
    // tile's place, its first and last boxes) and a sample of the rest, not every byte.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view k) const;
    };

    NavMeshBuildSettings settings_;
    std::unordered_map<std::string, Tile, KeyHash, std::equal_to<>> tiles_;
    long hits_ = 0;
    long misses_ = 0;
    long stale_ = 0;
};

}  // namespace gw
