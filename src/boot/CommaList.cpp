/*
 * Builds and reads comma-terminated integer lists: appending adds an entry and its comma, while
 * reading splits the text first and then parses the pieces, so callers may start from either form.
 */
#include "boot/CommaList.h"

#include <fmt/format.h>

#include "engine/core/Checked.h"
#include "engine/core/Log.h"

namespace CommaList {

std::string Append(std::string_view list, std::string_view entry) {
    std::string out;
    out.reserve(list.size() + entry.size() + 1);
    out.append(list);
    out.append(entry);
    out.push_back(',');
    return out;
}

std::string Append(std::string_view list, int entry) {
    return Append(list, fmt::format("{}", entry));
}

std::optional<std::vector<std::string>> Pieces(std::string_view stored) {
    if (stored.empty()) return std::nullopt;
    return gw::Split(stored, ',');
}

std::vector<int> Entries(const std::optional<std::vector<std::string>>& pieces) {
    std::vector<int> out;
    if (!pieces || pieces->size() < 2) return out;
    out.reserve(pieces->size() - 1);
    // Stops before the last piece: "3,x,5," splits into 3, x, 5 and an empty piece and gives 3 and
    // 5, while "3,5" without a closing comma gives only 3.
    for (std::size_t i = 0; i + 1 < pieces->size(); ++i) {
        const std::string& piece = (*pieces)[i];
        if (const auto v = gw::ParseInt(piece)) {
            out.push_back(*v);
        } else {
            gw::Log::Warning("comma list: skipping the entry \"{}\", not an integer", piece);
        }
    }
    return out;
}

std::vector<int> Entries(std::string_view stored) {
    return Entries(Pieces(stored));
}

}  // namespace CommaList
