// libFuzzer target for the readers of the numbers that object names carry (save points, area
// markers, trigger digits, book kinds, the sheriff's paths) and the engine's checked parsing
// under them: names come from scene data, and a bad one must be refused, never misread.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/NameCodeInvariants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    if (!gw::fuzz::NameCodesHoldUp(name)) __builtin_trap();
    return 0;
}
