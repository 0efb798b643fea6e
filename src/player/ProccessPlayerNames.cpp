// The readers of the numbers that volume names carry. They live apart from the rest of
// `ProccessPlayer` and depend on nothing but the engine's checked parsing, so the name fuzzer
// (tests/fuzz/NameCodeFuzz.cpp) builds the very code the game runs without the whole game.

#include "engine/core/Checked.h"
#include "player/ProccessPlayer.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<int> ProccessPlayer::TrailingDigit(std::string_view name) {
    if (name.empty() || !IsDigit(name.back())) return std::nullopt;
    return name.back() - '0';
}

std::optional<int> ProccessPlayer::SavePointNumber(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    const std::string_view last = name.substr(name.size() - 2);
    // Both must be digits: "Save-5" is a damaged name, not save point -5.
    if (!IsDigit(last[0]) || !IsDigit(last[1])) return std::nullopt;
    return gw::ParseInt(last);
}

std::optional<int> ProccessPlayer::AreaNumber(std::string_view name) {
    const std::size_t p = name.find('P');
    if (p == std::string_view::npos || name.size() - p < 3) return std::nullopt;
    const std::string_view digits = name.substr(p + 1, 2);
    if (!IsDigit(digits[0]) || !IsDigit(digits[1])) return std::nullopt;
    return gw::ParseInt(digits);
}
