#pragma once
// What must hold for any text read as one of the key store's comma lists, and for any numbers
// appended to one, checked by the comma-list fuzzer and by the corpus replay test alike. The
// lists are kept as text, which a damaged or hand-edited store can fill with anything; reading
// one must never crash or throw, must skip what is not a number, and must never lose or invent
// an entry.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "boot/CommaList.h"
#include "fuzz/ReferenceInt.h"

namespace gw::fuzz {

// The entries of a stored list by the plain rule: split at every comma, drop the piece after the
// last comma, keep the pieces that spell an int.
inline std::vector<int> ReferenceEntries(std::string_view stored) {
    std::vector<int> out;
    std::size_t from = 0;
    for (std::size_t at = stored.find(','); at != std::string_view::npos;
         at = stored.find(',', from)) {
        if (const auto v = ReferenceInt(stored.substr(from, at - from))) out.push_back(*v);
        from = at + 1;
    }
    return out;
}

// Returns false when an invariant is broken.
inline bool CommaListHoldsUp(std::string_view text) {
    // The pieces: none for "", else as many as there are commas and one more, none holding a
    // comma, and joined with commas they give the text back.
    const std::optional<std::vector<std::string>> pieces = CommaList::Pieces(text);
    if (text.empty() != !pieces) return false;
    if (pieces) {
        const auto commas = static_cast<std::size_t>(std::count(text.begin(), text.end(), ','));
        if (pieces->size() != commas + 1) return false;
        std::string joined;
        for (std::size_t i = 0; i < pieces->size(); ++i) {
            if ((*pieces)[i].find(',') != std::string::npos) return false;
            if (i > 0) joined.push_back(',');
            joined += (*pieces)[i];
        }
        if (joined != text) return false;
    }

    // The entries: exactly the pieces before the last comma that spell an int, in order, whether
    // read from the text or from its pieces.
    const std::vector<int> entries = CommaList::Entries(text);
    if (entries != ReferenceEntries(text)) return false;
    if (CommaList::Entries(pieces) != entries) return false;

    // Written back one by one, the entries make a list that ends in a comma and reads back to
    // the same entries.
    std::string rewritten;
    for (const int v : entries) rewritten = CommaList::Append(rewritten, v);
    if (!rewritten.empty() && rewritten.back() != ',') return false;
    if (CommaList::Entries(rewritten) != entries) return false;

    // Any ints, the input's bytes four at a time, appended to a list (the text closed with a
    // comma) come back after its entries, in order, none lost: appends never disturb what the
    // list held.
    std::vector<int> numbers;
    for (std::size_t at = 0; at + sizeof(std::int32_t) <= text.size(); at += sizeof(std::int32_t)) {
        std::int32_t v = 0;
        std::memcpy(&v, text.data() + at, sizeof v);
        numbers.push_back(v);
    }
    const std::string closed = CommaList::Append("", text);
    std::string grown = closed;
    for (const int v : numbers) grown = CommaList::Append(grown, v);
    std::vector<int> expected = ReferenceEntries(closed);
    expected.insert(expected.end(), numbers.begin(), numbers.end());
    if (CommaList::Entries(grown) != expected) return false;

    // An entry appended as text (the game's string appends) is read as one entry when it spells
    // an int and skipped when not; the entries before it stay.
    const std::size_t comma = text.find(',');
    const std::string_view entryText = text.substr(0, comma);
    std::vector<int> withText = CommaList::Entries(closed);
    if (const auto v = ReferenceInt(entryText)) withText.push_back(*v);
    return CommaList::Entries(CommaList::Append(closed, entryText)) == withText;
}

}  // namespace gw::fuzz
