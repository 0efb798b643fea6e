#pragma once
// The comma lists of the key store: small non-negative integers written as text, each entry
// followed by one comma ("3,0,3," holds 3, 0 and 3; "" holds nothing). Appends never remove
// entries and the same entry may occur several times.
//
// Reading splits at every comma, which leaves one empty piece after the last comma: "5," reads
// as the two pieces "5" and "". Every reader takes the pieces 0 to n-2 as the entries and ignores
// the last one, and takes no pieces, or fewer than two, as an empty list.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CommaList {

// `list` followed by `entry` and a comma.
std::string Append(std::string_view list, std::string_view entry);
std::string Append(std::string_view list, int entry);

// The raw pieces of a stored list: none for "", else the text split at every comma, the empty
// piece after the last comma included.
std::optional<std::vector<std::string>> Pieces(std::string_view stored);

// The entries of a list read as pieces. A piece that is not a decimal integer (a store edited
// by hand, or damaged) is logged and skipped rather than read as garbage.
std::vector<int> Entries(const std::optional<std::vector<std::string>>& pieces);
// The entries of a stored list.
std::vector<int> Entries(std::string_view stored);

}  // namespace CommaList
