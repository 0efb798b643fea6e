// libFuzzer target for the remote-configuration document (remote_config.json in the data directory,
// or the file the settings name): whatever it holds, a fetch must fail or give its keys as they
// are, and the game play on.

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
    if (!gw::fuzz::RemoteConfigHoldsUp(text)) __builtin_trap();
    return 0;
}
