// The game's executable: the desktop window by default, or headless for bots and tests
// (`--headless`: playtest scripts with `--play FILE...`, or a transcript of what a player would
// see).

#include <iostream>
#include <string>
#include <vector>

#include "headless/HeadlessApp.h"

#ifdef GW_HAVE_DESKTOP
#include "desktop/DesktopMain.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    bool headless = false;
    for (const std::string& a : args) headless = headless || a == "--headless";
    if (headless) return gw::play::RunHeadless(args, std::cout, std::cerr);
#ifdef GW_HAVE_DESKTOP
    return gw::desktop::RunDesktop(args);
#else
    std::cerr << "gloamwick: this build has no desktop window (SDL2, libepoxy, FreeType or libpng "
                 "were missing); run it with --headless\n";
    return 2;
#endif
}
