// The game's executable. Until the desktop window exists the game runs headless: playtest
// scripts (`--headless --play FILE...`) or a transcript of what a player would see.

#include <iostream>
#include <string>
#include <vector>

#include "headless/HeadlessApp.h"

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    bool headless = false;
    for (const std::string& a : args) headless = headless || a == "--headless";
    if (!headless) {
        std::cerr << "gloamwick: this build has no desktop window yet; run it with --headless\n";
        return 2;
    }
    return gw::play::RunHeadless(args, std::cout, std::cerr);
}
