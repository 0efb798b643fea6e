#pragma once
// GW_ASSERT(cond, msg): an invariant of the engine's own code, something no data, input or
// script can break, only a fault of the engine. In a debug build a false condition logs
// "assertion failed: <cond> (<msg>) at <file>:<line>" and aborts; in a release build (NDEBUG)
// it is compiled out and the condition is not evaluated. Bad data is never asserted on: it is
// logged and skipped (engine/core/Checked.h).

#include <string_view>

namespace gw {

[[noreturn]] void AssertFailed(const char* condition, std::string_view message, const char* file,
                               int line);

}  // namespace gw

#ifdef NDEBUG
#define GW_ASSERT(cond, msg) static_cast<void>(sizeof((cond) ? 1 : 0))
#else
#define GW_ASSERT(cond, msg) \
    ((cond) ? static_cast<void>(0) : ::gw::AssertFailed(#cond, (msg), __FILE__, __LINE__))
#endif
