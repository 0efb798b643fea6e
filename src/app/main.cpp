// The game's executable: the desktop window by default, or headless for bots and tests
// (`--headless`: playtest scripts with `--play FILE...`, or a transcript of what a player would
// see), or a recorded session played back (`--replay FILE`, docs/replays.md).
// gloamwick-headless (HeadlessMain.cpp) is the headless part alone.

#include <iostream>
#include <string>
#include <vector>

#include "app/RunGuarded.h"
#include "headless/HeadlessApp.h"

#ifdef GW_HAVE_DESKTOP
#include "desktop/DesktopMain.h"
#endif

namespace {

int Run(const std::vector<std::string>& args) {
    bool headless = false, replay = false;
    for (const std::string& a : args) {
        headless = headless || a == "--headless";
        replay = replay || a == "--replay";
    }
    // A recorded session replays through the desktop's own input feed, with or without a window.
    if (replay) {
#ifdef GW_HAVE_DESKTOP
        return gw::desktop::RunReplay(args);
#else
        std::cerr << "gloamwick: this build has no desktop front end (SDL2, libepoxy, FreeType or "
                     "libpng were missing), so it cannot replay the desktop's recordings\n";
        return 2;
#endif
    }
    if (headless) return gw::play::RunHeadless(args, std::cout, std::cerr);
#ifdef GW_HAVE_DESKTOP
    return gw::desktop::RunDesktop(args);
#else
    std::cerr << "gloamwick: this build has no desktop window (SDL2, libepoxy, FreeType or libpng "
                 "were missing); run it with --headless\n";
    return 2;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    return gw::app::RunGuarded(argc, argv, "gloamwick", Run);
}
