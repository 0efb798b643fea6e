// libFuzzer target for the native preferences (native_prefs.json, where the consent form keeps its
// strings): a damaged file must be set aside with its bytes and the game start, a good one read and
// written back as it is.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "fuzz/DataFileInvariants.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every malformed input is reported as an error; warnings and notes would only slow the run.
    gw::Log::SetMinLevel(gw::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!gw::fuzz::NativePrefsHoldUp(text)) __builtin_trap();
    return 0;
}
