/*
 * Logs the failed condition before aborting, because abort does not return to the caller.
 */
#include "engine/core/Assert.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace gw {

void AssertFailed(const char* condition, std::string_view message, const char* file, int line) {
    Log::Error("assertion failed: {} ({}) at {}:{}", condition, message, file, line);
    std::abort();
}

}  // namespace gw
