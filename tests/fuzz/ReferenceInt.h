#pragma once
// The plain rule for an int written as text, spelled out digit by digit and independent of the
// game's parsers, so the fuzzers and the corpus replay tests can compare those parsers with it.

#include <climits>
#include <optional>
#include <string_view>

namespace gw::fuzz {

inline bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// An optional '-', then one or more decimal digits and nothing else (no blanks, no '+'), within
// the range of an int; leading zeros are allowed ("007" is 7, "-0" is 0).
inline std::optional<int> ReferenceInt(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // The most negative int has a magnitude one greater than the most positive.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long magnitude = 0;
    for (const char c : text) {
        if (!IsDecimalDigit(c)) return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) return std::nullopt;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace gw::fuzz
