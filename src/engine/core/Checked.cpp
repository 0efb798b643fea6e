/*
 * Turns text into ints or pieces without throwing; a failed parse comes back as an empty optional.
 * The two report overloads log for ElementAt, keeping signed and unsigned indices exact.
 */
#include "engine/core/Checked.h"

#include <charconv>
#include <system_error>

#include "engine/core/Log.h"

namespace gw {

namespace detail {

void ReportOutOfRange(std::string_view what, std::intmax_t index, std::size_t size) {
    Log::Warning("{}: index {} is out of range (size {})", what, index, size);
}

void ReportOutOfRange(std::string_view what, std::uintmax_t index, std::size_t size) {
    Log::Warning("{}: index {} is out of range (size {})", what, index, size);
}

}  // namespace detail

namespace {

// Unlike std::isdigit, this accepts a negative char without a cast.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<int> TrailingDigits(std::string_view name) {
    std::size_t start = name.size();
    while (start > 0 && IsDigit(name[start - 1])) --start;
    if (start == name.size()) return std::nullopt;
    int value = 0;
    const char* first = name.data() + start;
    const char* last = name.data() + name.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // The digits alone can still overflow: "Box99999999999" gives none.
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}

std::optional<int> ParseInt(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), last, value);
    // Parsing "12a" stops at the letter, so the end check rejects it.
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}

std::vector<std::string> Split(std::string_view text, char sep) {
    std::vector<std::string> pieces;
    for (;;) {
        const std::size_t at = text.find(sep);
        // Without a further separator, substr takes all that is left, so the last piece is added
        // even when empty.
        pieces.emplace_back(text.substr(0, at));
        if (at == std::string_view::npos) return pieces;
        text.remove_prefix(at + 1);
    }
}

}  // namespace gw
