// libFuzzer target for the playtest script parser: scripts are hand-written and shared, and a
// malformed one must be reported, never crash or hang the runner.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/ParseInvariants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!gw::play::fuzz::ParseHoldsUp(text)) __builtin_trap();
    return 0;
}
