// libFuzzer target for the key store file (prefs.json): a crash, a full disk or an edit can leave
// anything in it, and the game must start whatever it holds.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "fuzz/FileParseInvariants.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every malformed input is reported as an error; warnings and notes would only slow the run.
    gw::Log::SetMinLevel(gw::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!gw::fuzz::KeyStoreHoldsUp(text)) __builtin_trap();
    return 0;
}
