#pragma once
// The last line of defence of the game's programs: whatever a file or a frame threw ends the run
// with a line saying what, after the game (its destructor flushes the key store) has gone,
// never with an abort.

#include <exception>
#include <string>
#include <vector>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

namespace gw::app {

template <class Run>
int RunGuarded(int argc, char** argv, const char* program, Run&& run) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    try {
        return run(args);
    } catch (const std::exception& e) {
        Log::Error("{} stopped: {}", program, EscapeForLog(e.what()));
    } catch (...) {
        Log::Error("{} stopped: an unknown error", program);
    }
    return 1;
}

}  // namespace gw::app
