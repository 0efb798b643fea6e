#pragma once
// Checked helpers for data that comes from scenes, names and the key store. Game code never
// indexes or parses raw: an index out of range or a name without its number is logged and the
// step skipped, instead of crashing or reading garbage.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace gw {

namespace detail {
void ReportOutOfRange(std::string_view what, std::intmax_t index, std::size_t size);
void ReportOutOfRange(std::string_view what, std::uintmax_t index, std::size_t size);
}  // namespace detail

// The element at `index` of `container` (a vector, array, span, string or C array), or null
// after a warning naming `what`, the index and the size when the index is out of range
// (negative included). The pointer is const when the container is.
//
//   if (auto* door = ElementAt(doors, n, "door")) door->Open();
template <class Container, std::integral Index>
auto ElementAt(Container& container, Index index, std::string_view what)
    -> std::remove_reference_t<decltype(container[0])>* {
    static_assert(std::is_lvalue_reference_v<decltype(container[0])>,
                  "ElementAt needs a container whose elements are addressable (not vector<bool>)");
    const std::size_t size = std::size(container);
    if (std::cmp_less(index, 0) || std::cmp_greater_equal(index, size)) {
        if constexpr (std::is_signed_v<Index>)
            detail::ReportOutOfRange(what, static_cast<std::intmax_t>(index), size);
        else
            detail::ReportOutOfRange(what, static_cast<std::uintmax_t>(index), size);
        return nullptr;
    }
    return &container[static_cast<std::size_t>(index)];
}

// The number formed by the decimal digits at the end of `name` ("Door12" -> 12, "Box007" -> 7);
// none when `name` does not end in a digit or the number does not fit an int. A sign before
// the digits is not part of the number ("Lift-3" -> 3).
std::optional<int> TrailingDigits(std::string_view name);

// The int written as `text`: an optional '-' and decimal digits, nothing else (no spaces, no
// '+', no trailing characters); none when malformed or out of range.
std::optional<int> ParseInt(std::string_view text);

// Every piece of `text` between separators, empty pieces included, so "3,0,3," gives
// {"3", "0", "3", ""} and "" gives {""}. Joining the pieces with `sep` gives `text` back.
std::vector<std::string> Split(std::string_view text, char sep);

}  // namespace gw
