#pragma once
// What must hold for any object name read for the number it carries, checked by the name fuzzer
// and by the corpus replay test alike. Names come from scene data that people edit; a reader
// must never crash, read past the name or make up a number, and must read exactly the number
// that the naming rule gives, compared here with the rule spelled out on its own.

#include <cctype>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "enemies/ProccessSheriff.h"
#include "engine/core/Checked.h"
#include "fuzz/ReferenceInt.h"
#include "player/ProccessPlayer.h"
#include "puzzles/ProccessBook.h"

namespace gw::fuzz {

// The digit at `i` of `name`; none past the end or for another character.
inline std::optional<int> DigitAt(std::string_view name, std::size_t i) {
    if (i >= name.size() || !IsDecimalDigit(name[i])) return std::nullopt;
    return name[i] - '0';
}

// The two-digit number at `i` of `name` ("07" is 7); none unless both are digits.
inline std::optional<int> TwoDigitsAt(std::string_view name, std::size_t i) {
    const auto tens = DigitAt(name, i);
    const auto ones = DigitAt(name, i + 1);
    if (!tens || !ones) return std::nullopt;
    return *tens * 10 + *ones;
}

inline bool SplitHoldsUp(std::string_view text, char sep) {
    const std::vector<std::string> pieces = Split(text, sep);
    std::size_t seps = 0;
    for (const char c : text) seps += c == sep ? 1 : 0;
    if (pieces.size() != seps + 1) return false;
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].find(sep) != std::string::npos) return false;
        if (i > 0) joined.push_back(sep);
        joined += pieces[i];
    }
    return joined == text;
}

// The sheriff's path number by its rule: the two characters after the first capital L, blanks
// (as the "C" locale has them) around the number allowed, one or two digits.
inline std::optional<int> ReferencePathNumber(std::string_view text) {
    const std::size_t at = text.find('L');
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view window = text.substr(at + 1, 2);
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!window.empty() && blank(window.front())) window.remove_prefix(1);
    while (!window.empty() && blank(window.back())) window.remove_suffix(1);
    if (window.empty()) return std::nullopt;
    int value = 0;
    for (const char c : window) {
        if (!IsDecimalDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Returns false when an invariant is broken.
inline bool NameCodesHoldUp(std::string_view name) {
    // The engine's checked parsing: a whole int, the digits at the end, the pieces of a list.
    if (ParseInt(name) != ReferenceInt(name)) return false;
    std::size_t start = name.size();
    while (start > 0 && IsDecimalDigit(name[start - 1])) --start;
    const std::optional<int> trailing =
        start == name.size() ? std::nullopt : ReferenceInt(name.substr(start));
    if (TrailingDigits(name) != trailing) return false;
    for (const char sep : {',', name.empty() ? ',' : name.front()})
        if (!SplitHoldsUp(name, sep)) return false;

    // The player's volumes: the last character, the last two, the two after the first 'P'.
    const std::optional<int> last = name.empty() ? std::nullopt : DigitAt(name, name.size() - 1);
    if (ProccessPlayer::TrailingDigit(name) != last) return false;
    const std::optional<int> lastTwo =
        name.size() < 2 ? std::nullopt : TwoDigitsAt(name, name.size() - 2);
    if (ProccessPlayer::SavePointNumber(name) != lastTwo) return false;
    const std::size_t p = name.find('P');
    const std::optional<int> area =
        p == std::string_view::npos ? std::nullopt : TwoDigitsAt(name, p + 1);
    if (ProccessPlayer::AreaNumber(name) != area) return false;

    // The library's books and positions: the digit after the first marker, for the game's two
    // markers and for whatever the name ends in.
    for (const char marker : {'h', 'X', name.empty() ? 'h' : name.back()}) {
        const std::size_t at = name.find(marker);
        const std::optional<int> kind =
            at == std::string_view::npos ? std::nullopt : DigitAt(name, at + 1);
        if (ProccessBook::KindOf(name, marker) != kind) return false;
    }

    // The sheriff's paths, read from the name alone and from the text form the game builds.
    if (ProccessSheriff::PathNumber(name) != ReferencePathNumber(name)) return false;
    const std::string text = std::string(name) + " (WaypointPath)";
    return ProccessSheriff::PathNumber(text) == ReferencePathNumber(text);
}

}  // namespace gw::fuzz
