#pragma once
// A number given on the command line: the whole text must be the number, and a floating-point
// one must be finite ("nan" and "inf" parse, but no option takes them).

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace gw::desktop {

template <class T>
std::optional<T> ArgNumber(std::string_view s) {
    T v{};
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || p != s.data() + s.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(v)) return std::nullopt;
    }
    return v;
}

}  // namespace gw::desktop
