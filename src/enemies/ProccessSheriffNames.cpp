// The reader of the number a path's name carries. It lives apart from the rest of
// `ProccessSheriff` and reads nothing but the text, so the name fuzzer
// (tests/fuzz/NameCodeFuzz.cpp) builds the very code the game runs without the whole game.

#include "enemies/ProccessSheriff.h"
#include "engine/core/Checked.h"

namespace {

// The blanks of the "C" locale, spelled out so that the reading never depends on the locale.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::optional<int> ProccessSheriff::PathNumber(std::string_view text) {
    const std::size_t at = text.find('L');
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view digits = text.substr(at + 1, 2);
    while (!digits.empty() && IsBlank(digits.front())) digits.remove_prefix(1);
    while (!digits.empty() && IsBlank(digits.back())) digits.remove_suffix(1);
    // A path number is never negative; "L-1" is a damaged name.
    if (digits.empty() || digits.front() == '-') return std::nullopt;
    return gw::ParseInt(digits);
}
