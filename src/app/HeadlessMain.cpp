// gloamwick-headless: the game without its window, for bots, tests and servers. It takes what
// `gloamwick --headless` takes (with or without `--headless`) and links no window, graphics or
// sound library, so it runs where none is installed.

#include <iostream>
#include <string>
#include <vector>

#include "app/RunGuarded.h"
#include "headless/HeadlessApp.h"

int main(int argc, char** argv) {
    return gw::app::RunGuarded(argc, argv, "gloamwick-headless",
                               [](const std::vector<std::string>& args) {
                                   return gw::play::RunHeadless(args, std::cout, std::cerr);
                               });
}
