// libFuzzer target for the baked walkable-mesh file (assets/navmesh/tiles.bin, or the file
// --walkable-mesh names): a damaged file must be refused with one warning, and any tile it lets
// through must join a Detour mesh and answer queries without reading outside its data. See
// WalkableMeshInputHoldsUp for the input's first byte.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "fuzz/WalkableMeshInvariants.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A refusal is a warning, which the invariant reads back; only errors go to stderr.
    gw::Log::SetMinLevel(gw::LogLevel::Warning);
    gw::Log::SetStderrLevel(gw::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (!gw::fuzz::WalkableMeshInputHoldsUp(input)) __builtin_trap();
    return 0;
}
