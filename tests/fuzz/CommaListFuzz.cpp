// libFuzzer target for the key store's comma lists: a damaged or hand-edited store can hold any
// text under those keys, and the restore reads them at every load of the game scene.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "fuzz/CommaListInvariants.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every piece that is not a number is reported as a warning; they would only slow the run.
    gw::Log::SetMinLevel(gw::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!gw::fuzz::CommaListHoldsUp(text)) __builtin_trap();
    return 0;
}
