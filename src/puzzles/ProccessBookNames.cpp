// The reader of the kind a book's or a position's name carries. It lives apart from the rest of
// `ProccessBook` and reads nothing but the name, so the name fuzzer
// (tests/fuzz/NameCodeFuzz.cpp) builds the very code the game runs without the whole game.

#include "puzzles/ProccessBook.h"

std::optional<int> ProccessBook::KindOf(std::string_view name, char marker) {
    const std::size_t at = name.find(marker);
    if (at == std::string_view::npos || at + 1 >= name.size()) return std::nullopt;
    const char c = name[at + 1];
    if (c < '0' || c > '9') return std::nullopt;
    return c - '0';
}
